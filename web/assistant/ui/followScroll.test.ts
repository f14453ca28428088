import { describe, expect, it } from 'vitest';
import { afterScroll, resumeFollowing, type FollowState } from './followScroll';

// A list 500 px high whose content is 2,000 px: the bottom is at scrollTop 1,500.
const at = (scrollTop: number, scrollHeight = 2000) => ({ scrollTop, scrollHeight, clientHeight: 500 });

describe('following a message list', () => {
  it.each<[string, FollowState, ReturnType<typeof at>, boolean]>([
    ['the reader scrolls up past 80 px', { following: true, lastTop: 1500 }, at(1400), false],
    ['the reader scrolls up less than 80 px', { following: true, lastTop: 1500 }, at(1450), true],
    ['content grows below while following (the position stays)', { following: true, lastTop: 1500 }, at(1500, 2600), true],
    ['a smooth scroll to the bottom passes far from it', { following: true, lastTop: 200 }, at(700), true],
    ['content shrinks and the position is clamped', { following: true, lastTop: 1500 }, at(1200, 1700), true],
    ['the reader comes back within 80 px', { following: false, lastTop: 900 }, at(1430), true],
    ['the reader scrolls down but stays far up', { following: false, lastTop: 600 }, at(900), false],
  ])('%s', (_case, before, metrics, following) => {
    expect(afterScroll(before, metrics)).toEqual({ following, lastTop: metrics.scrollTop });
  });

  it('follows again from wherever the reader was when a question is sent', () => {
    const scrolledUp = afterScroll({ following: true, lastTop: 1500 }, at(300));
    expect(scrolledUp.following).toBe(false);
    const resumed = resumeFollowing(at(300));
    expect(resumed.following).toBe(true);
    // The jump down to the new bottom keeps following even though the content grew meanwhile.
    expect(afterScroll(resumed, at(1900, 2800)).following).toBe(true);
  });
});
