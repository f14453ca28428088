import { describe, expect, it } from 'vitest';
import type { Translate } from '../../foundation/i18n/translate';
import { translateIn } from '../../foundation/i18n/translate';
import { globalCommands } from '../palette/globalCommands';
import { filterSections, sheetSections } from './shortcutSheet';

const t: Translate = (key, params) => translateIn('en', key, params);
const sections = (usesCmdKey: boolean) => sheetSections(t, globalCommands().slice(0, 2), usesCmdKey);
const rowsOf = (query: string, usesCmdKey = true) =>
  filterSections(sections(usesCmdKey), query, usesCmdKey).flatMap((s) => s.rows.map((r) => r.description));

describe('shortcut sheet', () => {
  it('names the platform’s modifier in the panel row', () => {
    expect(rowsOf('panel 1', false)).toEqual(['Switch to panel 1 (works through Ctrl+9)']);
    expect(rowsOf('panel 1', true)).toEqual(['Switch to panel 1 (works through ⌘+9)']);
  });

  it.each([
    ['a description, in any case', 'PORTFOLIO TAB', ['Open portfolio tab']],
    ['a key combination', '⌘⇧i', ['New AI chat tab + focus composer']],
    ['a single key', 'esc', ['Stop AI streaming or close any open modal']],
    ['a typed command', 'aapl des', ['Open the company profile']],
    ['a widget jump by its trigger', 'WEI', ['World Equity Index Dashboard — Global equity indices snapshot']],
    ['nothing', 'zzz', []],
  ])('finds rows by %s', (_, query, rows) => {
    expect(rowsOf(query)).toEqual(rows);
  });

  it('keeps every section for an empty search', () => {
    expect(filterSections(sections(true), '  ', true).map((s) => s.title)).toEqual(['Navigation', 'Symbol commands', 'Widget jumps']);
  });
});
