/**
 * Whether the panel is on screen (the active tab of its group, in a visible window), and its
 * scroll area's width. Inactive dock tabs are taken out of layout, so an intersection observer
 * on the panel's root tells both.
 */
import { useEffect, useState, type RefObject } from 'react';

export function usePanelShown(root: RefObject<HTMLElement | null>): boolean {
  const [shown, setShown] = useState(true);
  useEffect(() => {
    const element = root.current;
    if (!element || typeof IntersectionObserver === 'undefined') return;
    let intersecting = true;
    const update = () => setShown(intersecting && document.visibilityState !== 'hidden');
    const observer = new IntersectionObserver((entries) => {
      intersecting = entries.some((e) => e.isIntersecting);
      update();
    });
    observer.observe(element);
    document.addEventListener('visibilitychange', update);
    window.addEventListener('focus', update);
    return () => {
      observer.disconnect();
      document.removeEventListener('visibilitychange', update);
      window.removeEventListener('focus', update);
    };
  }, [root]);
  return shown;
}

export function useElementWidth(element: RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(0);
  useEffect(() => {
    const node = element.current;
    if (!node) return;
    setWidth(node.clientWidth);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setWidth(node.clientWidth));
    observer.observe(node);
    return () => observer.disconnect();
  }, [element]);
  return width;
}
