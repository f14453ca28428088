/** The command palette: a modal list of ranked items under a search box. */
import { Search } from 'lucide-react';
import { useEffect, useId, useMemo, useRef, type KeyboardEvent } from 'react';
import { platformFlags } from '../../foundation/config/platform';
import { Dialog } from '../../ui';
import { formatKeys } from '../chrome/shortcuts';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { LANDED_FEATURES } from '../../foundation/panels/features';
import { globalCommands } from './globalCommands';
import { pageEffects } from './paletteEffects';
import { buildPaletteItems, type PaletteItem } from './paletteItems';
import { usePaletteStore } from './usePaletteStore';
import { runPaletteItem } from './runPaletteItem';
import { slashCommandSource } from './slashSource';

function KeyCap({ children }: { children: string }) {
  return <kbd className="rounded border border-edge bg-canvas px-1.5 py-px font-mono text-[10px] text-muted">{children}</kbd>;
}

const KIND_STYLE: Record<PaletteItem['kind'], string> = {
  global: 'text-accent',
  asset: 'text-sky-400',
  slash: 'text-violet-400',
};

export function CommandPalette() {
  const t = useTranslation();
  const { query, selectedIndex, recents, setQuery, setSelectedIndex, closePalette } = usePaletteStore();
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const ids = useId();
  const listId = `${ids}-list`;
  const optionId = (index: number) => `${ids}-option-${index}`;

  const items = useMemo(
    () => buildPaletteItems(query, { commands: globalCommands(), landed: LANDED_FEATURES, recents, t, effects: pageEffects, slash: slashCommandSource() }),
    [query, recents, t],
  );
  const selected = Math.min(selectedIndex, Math.max(0, items.length - 1));

  useEffect(() => {
    list.current?.querySelector(`[data-index="${selected}"]`)?.scrollIntoView({ block: 'nearest' });
  }, [selected]);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setSelectedIndex(Math.min(Math.max(selected + step, 0), Math.max(0, items.length - 1)));
    } else if (event.key === 'Tab') {
      event.preventDefault();
      const item = items[selected];
      if (item && !item.recent) setQuery(item.label.split(/\s+/)[0] ?? '');
    } else if (event.key === 'Enter') {
      event.preventDefault();
      const item = items[selected];
      if (item) runPaletteItem(item, query);
      else if (query.trim() === '') closePalette();
    }
  };

  // Items come in runs of one group (recents, then suggestions); each run is a named group of the listbox.
  const groups: Array<{ key: string; title: string | null; entries: Array<{ item: PaletteItem; index: number }> }> = [];
  items.forEach((item, index) => {
    const last = groups[groups.length - 1];
    if (last && last.key === (item.group ?? '')) last.entries.push({ item, index });
    else {
      const title = item.group ? t(`commandPalette.${item.group === 'recent' ? 'recent' : 'suggestions'}`) : null;
      groups.push({ key: item.group ?? '', title, entries: [{ item, index }] });
    }
  });

  return (
    <Dialog
      onClose={closePalette}
      placement="top"
      backdropClassName="bg-black/50"
      // Escape is the window's shortcut handler's: it knows whether the sheet sits above the palette.
      onEscapeKeyDown={(event) => event.preventDefault()}
      initialFocus={input}
      aria-label={t('shell.commandPalette')}
      testId="command-palette"
      className="w-[min(640px,92vw)] overflow-hidden rounded-lg border border-edge bg-panel shadow-2xl shadow-black/60"
    >
        <div className="flex items-center gap-2 border-b border-edge px-3 focus-within:border-accent/60">
          <Search className="h-4 w-4 text-muted" aria-hidden />
          <input
            ref={input}
            value={query}
            onChange={(e) => setQuery(e.target.value)}
            onKeyDown={onKeyDown}
            placeholder={t('commandPalette.placeholder')}
            spellCheck={false}
            className="h-11 flex-1 bg-transparent text-sm text-ink outline-none placeholder:text-subtle"
            role="combobox"
            aria-label={t('commandPalette.placeholder')}
            aria-expanded={items.length > 0}
            aria-controls={items.length > 0 ? listId : undefined}
            aria-autocomplete="list"
            aria-activedescendant={items.length > 0 ? optionId(selected) : undefined}
          />
          <KeyCap>{formatKeys(['mod', 'K'], platformFlags.usesCmdKey)}</KeyCap>
        </div>
        {items.length === 0 && <p className="px-4 py-6 text-center text-xs text-muted">{t('commandPalette.noMatches')}</p>}
        <div ref={list} id={listId} className="max-h-[52vh] overflow-y-auto py-1 empty:hidden" role="listbox" aria-label={t('shell.commandPalette')}>
          {groups.map((group, groupIndex) => (
            <div key={`${groupIndex}:${group.key}`} role="group" aria-labelledby={group.title ? `${ids}-group-${groupIndex}` : undefined} aria-label={group.title ? undefined : t('shell.commandPalette')}>
              {group.title && (
                <div role="presentation" id={`${ids}-group-${groupIndex}`} className="px-3 pb-1 pt-2 text-[10px] font-medium uppercase tracking-wider text-subtle">
                  {group.title}
                </div>
              )}
              {group.entries.map(({ item, index }) => (
                <div key={`${item.group ?? ''}:${item.id}`} role="option" id={optionId(index)} aria-selected={index === selected}>
                  <div
                    data-index={index}
                    data-testid="palette-item"
                    className={`mx-1 flex cursor-pointer items-center gap-3 rounded px-2.5 py-1.5 text-sm ${index === selected ? 'bg-white/[0.07]' : ''} ${item.runnable ? '' : 'opacity-80'}`}
                    onMouseMove={() => index !== selected && setSelectedIndex(index)}
                    onClick={() => item.actionKind !== 'help' && runPaletteItem(item, query)}
                  >
                    <span className={`w-12 shrink-0 text-[10px] uppercase tracking-wide ${KIND_STYLE[item.kind]}`}>{t(`commandPalette.kind.${item.kind}`)}</span>
                    <span className="min-w-0 flex-1 truncate text-ink">{item.label}</span>
                    {item.hint && <span className="shrink-0 truncate text-xs text-muted">{item.hint}</span>}
                  </div>
                  {item.helpLines && (
                    <dl className="mx-3 mb-2 mt-1 grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-xs">
                      {item.helpLines.map((line) => (
                        <div key={line.syntax} className="contents">
                          <dt className="font-mono text-ink">{line.syntax}</dt>
                          <dd className="text-muted">{line.description}</dd>
                        </div>
                      ))}
                    </dl>
                  )}
                </div>
              ))}
            </div>
          ))}
        </div>
        <div className="flex items-center gap-4 border-t border-edge px-3 py-1.5 text-[11px] text-muted">
          <span className="flex items-center gap-1.5"><KeyCap>Tab</KeyCap>{t('commandPalette.autocomplete')}</span>
          <span className="flex items-center gap-1.5"><KeyCap>↑↓</KeyCap>{t('commandPalette.navigate')}</span>
          <span className="flex items-center gap-1.5"><KeyCap>Enter</KeyCap>{t('commandPalette.execute')}</span>
          <span className="flex items-center gap-1.5"><KeyCap>Esc</KeyCap>{t('commandPalette.close')}</span>
        </div>
    </Dialog>
  );
}
