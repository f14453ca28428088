import { describe, expect, it } from 'vitest';
import { INITIAL_FOCUS_STATE, isAbandoned, onBlur, onFocus, type FocusState } from './focusHeuristic';

type Step = ['blur' | 'focus', number];

/** Runs the events and answers whether the wait counts as abandoned at `at`. */
function abandonedAfter(steps: Step[], at: number): { abandoned: boolean; polls: number } {
  let state: FocusState = INITIAL_FOCUS_STATE;
  let polls = 0;
  for (const [kind, time] of steps) {
    if (kind === 'blur') state = onBlur(state, time);
    else {
      const next = onFocus(state, time);
      state = next.state;
      if (next.pollNow) polls++;
    }
  }
  return { abandoned: isAbandoned(state, at), polls };
}

describe('focus heuristic', () => {
  it.each<[string, Step[], number, boolean, number]>([
    ['never left the window', [], 60_000, false, 0],
    ['a focus without a loss', [['focus', 1000]], 60_000, false, 0],
    ['still away', [['blur', 0]], 60_000, false, 0],
    ['back within 1.5 s is ignored', [['blur', 0], ['focus', 1499]], 60_000, false, 0],
    ['back after 1.5 s, 3.4 s later', [['blur', 0], ['focus', 1500]], 1500 + 3499, false, 1],
    ['back after 1.5 s, 3.5 s later', [['blur', 0], ['focus', 1500]], 1500 + 3500, true, 1],
    ['left again after coming back', [['blur', 0], ['focus', 2000], ['blur', 3000]], 60_000, false, 1],
    ['leaving after a return and flicking back starts over', [['blur', 0], ['focus', 2000], ['blur', 2500], ['focus', 2600]], 2000 + 3500, false, 1],
  ])('%s', (_, steps, at, abandoned, polls) => {
    expect(abandonedAfter(steps, at)).toEqual({ abandoned, polls });
  });
});
