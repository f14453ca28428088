/**
 * Keeps a scrolling list at its newest content unless the reader scrolled up: following stops
 * beyond 80 px from the bottom, and a "scroll to latest" button is due beyond 200 px.
 */
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';

const FOLLOW_WITHIN_PX = 80;
const BUTTON_BEYOND_PX = 200;

export interface FollowScroll {
  onScroll: () => void;
  showLatestButton: boolean;
  scrollToLatest: () => void;
}

export function useFollowScroll(container: RefObject<HTMLElement | null>, content: RefObject<HTMLElement | null>, resetKey: string): FollowScroll {
  const following = useRef(true);
  const [showLatestButton, setShowLatestButton] = useState(false);

  const toBottom = useCallback((behavior: ScrollBehavior) => {
    const el = container.current;
    if (!el) return;
    if (typeof el.scrollTo === 'function') el.scrollTo({ top: el.scrollHeight, behavior });
    else el.scrollTop = el.scrollHeight;
  }, [container]);

  const onScroll = useCallback(() => {
    const el = container.current;
    if (!el) return;
    const distance = el.scrollHeight - el.scrollTop - el.clientHeight;
    following.current = distance <= FOLLOW_WITHIN_PX;
    setShowLatestButton(distance > BUTTON_BEYOND_PX);
  }, [container]);

  // A different tab starts at its newest message.
  useEffect(() => {
    following.current = true;
    setShowLatestButton(false);
    toBottom('auto');
  }, [resetKey, toBottom]);

  useEffect(() => {
    const el = content.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => {
      if (following.current) toBottom('auto');
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, [content, toBottom]);

  const scrollToLatest = useCallback(() => {
    following.current = true;
    setShowLatestButton(false);
    toBottom('smooth');
  }, [toBottom]);

  return { onScroll, showLatestButton, scrollToLatest };
}
