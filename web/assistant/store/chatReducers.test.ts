import { describe, expect, it } from 'vitest';
import { replaceTab } from './chatReducers';
import { freshTab } from './tabFactory';

describe('replaceTab', () => {
  const tabs = [freshTab({ title: 'A' }), freshTab({ title: 'B' })];

  it('changes only the named tab and keeps the others as they were', () => {
    const next = replaceTab(tabs, tabs[1]!.id, (t) => ({ ...t, title: 'B2' }));
    expect(next.map((t) => t.title)).toEqual(['A', 'B2']);
    expect(next[0]).toBe(tabs[0]);
  });

  it.each([
    ['the change gives the tab back as it was', tabs[0]!.id],
    ['no tab has the id', 'no-such-tab'],
  ])('returns the same list when %s, so nothing re-renders', (_case, id) => {
    expect(replaceTab(tabs, id, (t) => t)).toBe(tabs);
  });
});
