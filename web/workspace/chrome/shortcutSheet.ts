/** The rows of the keyboard-shortcut sheet and its search. */
import type { Translate } from '../../foundation/i18n/translate';
import { commandHint, commandLabel } from '../palette/paletteItems';
import type { GlobalCommand } from '../palette/globalCommands';
import { formatKey, formatKeys, type KeyToken } from './shortcuts';

export interface SheetRow {
  /** Key tokens of a key combination, or a typed command shown as is. */
  keys: readonly KeyToken[] | null;
  typed: string | null;
  description: string;
}

export interface SheetSection {
  id: string;
  title: string;
  rows: SheetRow[];
}

const NAVIGATION: ReadonlyArray<readonly [readonly KeyToken[], string]> = [
  [['mod', 'K'], 'shortcuts.row.palette'],
  [['mod', 'F'], 'shortcuts.row.search'],
  [['mod', '?'], 'shortcuts.row.sheet'],
  [['mod', 'B'], 'shortcuts.row.explorer'],
  [['mod', 'J'], 'shortcuts.row.chat'],
  [['mod', 'I'], 'shortcuts.row.composer'],
  [['mod', 'shift', 'I'], 'shortcuts.row.newChatTab'],
  [['mod', 'D'], 'shortcuts.row.dashboard'],
  [['mod', 'P'], 'shortcuts.row.portfolio'],
  [['mod', 'W'], 'shortcuts.row.closeTab'],
  [['mod', '1'], 'shortcuts.row.switchPanel'],
  [['ctrl', 'Tab'], 'shortcuts.row.cyclePanels'],
  [['Esc'], 'shortcuts.row.escape'],
];

const SYMBOL_ROWS: ReadonlyArray<readonly [string, string]> = [
  ['AAPL', 'shortcuts.row.openSymbol'],
  ['AAPL FA', 'shortcuts.row.openFundamentals'],
  ['AAPL DES', 'shortcuts.row.openProfile'],
  ['AAPL CHART', 'shortcuts.row.openChart'],
  ['AAPL NEWS', 'shortcuts.row.openNews'],
];

export function sheetSections(t: Translate, commands: readonly GlobalCommand[], usesCmdKey: boolean): SheetSection[] {
  const mod = formatKey('mod', usesCmdKey);
  const sections: SheetSection[] = [
    {
      id: 'navigation',
      title: t('shortcuts.section.navigation'),
      rows: NAVIGATION.map(([keys, key]) => ({ keys, typed: null, description: t(key, { mod }) })),
    },
    {
      id: 'symbols',
      title: t('shortcuts.section.symbols'),
      rows: SYMBOL_ROWS.map(([typed, key]) => ({ keys: ['mod', 'K'], typed, description: t(key) })),
    },
  ];
  if (commands.length > 0) {
    sections.push({
      id: 'widgets',
      title: t('shortcuts.section.widgets'),
      rows: commands.map((command) => ({
        keys: ['mod', 'K'],
        typed: command.triggers[0] ?? command.id,
        description: `${commandLabel(t, command)} — ${commandHint(t, command)}`,
      })),
    });
  }
  return sections;
}

/** Keeps rows whose description, key combination or any single key contains the text. */
export function filterSections(sections: readonly SheetSection[], query: string, usesCmdKey: boolean): SheetSection[] {
  const q = query.trim().toLowerCase();
  if (q === '') return [...sections];
  const matches = (row: SheetRow) => {
    const keys = row.keys ?? [];
    const texts = [
      row.description,
      formatKeys(keys, usesCmdKey),
      ...keys.map((k) => formatKey(k, usesCmdKey)),
      ...(row.typed ? [row.typed] : []),
    ];
    return texts.some((text) => text.toLowerCase().includes(q));
  };
  return sections.map((s) => ({ ...s, rows: s.rows.filter(matches) })).filter((s) => s.rows.length > 0);
}
