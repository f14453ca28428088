/**
 * Keeps the page at its designed scale: the viewport meta tag is restored when something changed
 * it, and a pinch zoom is undone. The visual viewport's height is published as --vask-vvh.
 */

// No maximum-scale: people who need larger text must be able to zoom (WCAG 1.4.4).
export const VIEWPORT_CONTENT = 'width=device-width, initial-scale=1, viewport-fit=cover';
const VIEWPORT_WITHOUT_FIT = 'width=device-width, initial-scale=1';
const ZOOM_TOLERANCE = 1.01;

function viewportMeta(doc: Document): HTMLMetaElement | null {
  return doc.querySelector('meta[name="viewport"]');
}

export function enforceViewport(win: Window = window): void {
  const meta = viewportMeta(win.document);
  if (!meta) return;
  if (meta.getAttribute('content') !== VIEWPORT_CONTENT) meta.setAttribute('content', VIEWPORT_CONTENT);
  const scale = win.visualViewport?.scale ?? 1;
  if (scale > ZOOM_TOLERANCE) {
    // Writing a different value and then the canonical one makes the engine re-apply the scale.
    meta.setAttribute('content', VIEWPORT_WITHOUT_FIT);
    meta.setAttribute('content', VIEWPORT_CONTENT);
  }
}

function publishVisualHeight(win: Window): void {
  const vv = win.visualViewport;
  if (!vv) return;
  win.document.documentElement.style.setProperty('--vask-vvh', `${vv.height}px`);
  if (win.scrollY !== 0 || win.scrollX !== 0) win.scrollTo(0, 0);
}

export function installViewportGuard(win: Window = window): void {
  enforceViewport(win);
  const vv = win.visualViewport;
  if (vv) {
    vv.addEventListener('resize', () => {
      enforceViewport(win);
      publishVisualHeight(win);
    });
    vv.addEventListener('scroll', () => publishVisualHeight(win));
    publishVisualHeight(win);
  }
  win.addEventListener('focusin', () => enforceViewport(win));
}
