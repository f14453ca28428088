import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { VIEWPORT_CONTENT, enforceViewport } from './viewport';

describe('viewport guard', () => {
  let meta: HTMLMetaElement;
  beforeEach(() => {
    meta = document.createElement('meta');
    meta.name = 'viewport';
    document.head.append(meta);
  });
  afterEach(() => {
    meta.remove();
    vi.unstubAllGlobals();
  });

  it('puts back a viewport that something changed', () => {
    meta.content = 'width=device-width, initial-scale=2';
    enforceViewport(window);
    expect(meta.content).toBe(VIEWPORT_CONTENT);
  });

  it('undoes a pinch zoom by writing a variant and then the canonical value', () => {
    meta.content = VIEWPORT_CONTENT;
    const writes: string[] = [];
    const setAttribute = meta.setAttribute.bind(meta);
    vi.spyOn(meta, 'setAttribute').mockImplementation((name, value) => {
      writes.push(value);
      setAttribute(name, value);
    });
    vi.stubGlobal('visualViewport', { scale: 1.5, height: 800, addEventListener() {} });
    enforceViewport(window);
    expect(writes).toEqual(['width=device-width, initial-scale=1', VIEWPORT_CONTENT]);
  });
});
