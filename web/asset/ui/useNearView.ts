/**
 * Whether an element has come within `margin` px of its scroll area's view; once true it stays
 * true, so a section scrolled past twice loads once. Where visibility cannot be observed the
 * element counts as near at once.
 */
import { useEffect, useState, type RefObject } from 'react';

export function useNearView(element: RefObject<HTMLElement | null>, margin: number, enabled = true): boolean {
  const [near, setNear] = useState(false);
  useEffect(() => {
    if (!enabled || near) return;
    const node = element.current;
    if (!node || typeof IntersectionObserver === 'undefined') {
      setNear(true);
      return;
    }
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting)) setNear(true);
      },
      { rootMargin: `${margin}px` },
    );
    observer.observe(node);
    return () => observer.disconnect();
  }, [element, margin, enabled, near]);
  return near;
}
