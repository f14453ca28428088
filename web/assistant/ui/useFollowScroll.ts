/**
 * Keeps a scrolling list at its newest content unless the reader scrolled up (see followScroll):
 * whenever the content's size changes while following, the list moves to the bottom. A new
 * question or another tab always follows again.
 */
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { afterScroll, distanceFromBottom, LATEST_BUTTON_BEYOND_PX, resumeFollowing, type FollowState } from './followScroll';

export interface FollowScroll {
  onScroll: () => void;
  showLatestButton: boolean;
  scrollToLatest: () => void;
}

/**
 * `content` is the element whose size grows with the list; `followKey` changes whenever the list
 * must jump to its newest content and follow it again (a tab switch, a question sent).
 */
export function useFollowScroll(container: RefObject<HTMLElement | null>, content: RefObject<HTMLElement | null>, followKey: string): FollowScroll {
  const state = useRef<FollowState>({ following: true, lastTop: 0 });
  const [showLatestButton, setShowLatestButton] = useState(false);

  const toBottom = useCallback(
    (behavior: ScrollBehavior) => {
      const el = container.current;
      if (!el) return;
      state.current = resumeFollowing(el);
      if (behavior === 'smooth' && typeof el.scrollTo === 'function') el.scrollTo({ top: el.scrollHeight, behavior });
      else el.scrollTop = el.scrollHeight;
    },
    [container],
  );

  const onScroll = useCallback(() => {
    const el = container.current;
    if (!el) return;
    state.current = afterScroll(state.current, el);
    setShowLatestButton(distanceFromBottom(el) > LATEST_BUTTON_BEYOND_PX);
  }, [container]);

  // Before paint, so the new question never flashes below the fold.
  useLayoutEffect(() => {
    setShowLatestButton(false);
    toBottom('auto');
  }, [followKey, toBottom]);

  useEffect(() => {
    const el = content.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => {
      if (state.current.following) toBottom('auto');
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, [content, toBottom]);

  const scrollToLatest = useCallback(() => {
    setShowLatestButton(false);
    toBottom('smooth');
  }, [toBottom]);

  return { onScroll, showLatestButton, scrollToLatest };
}
