/**
 * Whether a message list keeps following its newest content. Only the reader moving the list up
 * stops following: content that grows, shrinks or is measured again changes the distance to the
 * bottom without meaning the reader looked away, and a smooth scroll down is always on its way.
 */

/** Within this distance of the bottom the list follows new content. */
export const FOLLOW_WITHIN_PX = 80;
/** Beyond this distance from the bottom the "scroll to latest" button shows. */
export const LATEST_BUTTON_BEYOND_PX = 200;

export interface FollowState {
  following: boolean;
  /** The scroll position seen last, to tell a move up from content that changed below it. */
  lastTop: number;
}

export interface ScrollMetrics {
  scrollTop: number;
  scrollHeight: number;
  clientHeight: number;
}

export function distanceFromBottom({ scrollTop, scrollHeight, clientHeight }: ScrollMetrics): number {
  return Math.max(0, scrollHeight - scrollTop - clientHeight);
}

/** The state after a scroll event. */
export function afterScroll(state: FollowState, metrics: ScrollMetrics): FollowState {
  const distance = distanceFromBottom(metrics);
  let following = state.following;
  if (distance <= FOLLOW_WITHIN_PX) following = true;
  else if (metrics.scrollTop < state.lastTop) following = false;
  return { following, lastTop: metrics.scrollTop };
}

/**
 * Following again, taken just before the list moves down to its newest content (a new question,
 * another tab, "scroll to latest"); the moves on the way down never count as the reader's.
 */
export function resumeFollowing(metrics: ScrollMetrics): FollowState {
  return { following: true, lastTop: metrics.scrollTop };
}
