/** The keyboard-shortcut sheet: every shortcut by section, with a search. */
import { Search, X } from 'lucide-react';
import { useMemo, useRef, useState } from 'react';
import { platformFlags } from '../../foundation/config/platform';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { LANDED_FEATURES } from '../../foundation/panels/features';
import { Dialog, DialogTitle, IconButton } from '../../ui';
import { globalCommands } from '../palette/globalCommands';
import { visibleCommands } from '../palette/paletteItems';
import { formatKeys } from './shortcuts';
import { filterSections, sheetSections } from './shortcutSheet';
import { useShortcutSheetStore } from './shortcutSheetStore';

export function ShortcutSheet() {
  const t = useTranslation();
  const close = useShortcutSheetStore((s) => s.closeSheet);
  const [query, setQuery] = useState('');
  const input = useRef<HTMLInputElement>(null);
  const usesCmdKey = platformFlags.usesCmdKey;
  const sections = useMemo(
    () => filterSections(sheetSections(t, visibleCommands(globalCommands(), LANDED_FEATURES), usesCmdKey), query, usesCmdKey),
    [t, query, usesCmdKey],
  );

  return (
    <Dialog
      onClose={close}
      backdropClassName="bg-black/55"
      // Escape is the window's shortcut handler's, which closes the sheet before the palette.
      onEscapeKeyDown={(event) => event.preventDefault()}
      initialFocus={input}
      testId="shortcut-sheet"
      className="flex max-h-[80vh] w-[min(720px,94vw)] flex-col overflow-hidden rounded-lg border border-edge bg-panel shadow-2xl shadow-black/60"
    >
        <header className="flex items-center gap-3 border-b border-edge px-4 py-2.5">
          <DialogTitle className="text-sm font-semibold text-ink">{t('shortcuts.title')}</DialogTitle>
          <div className="ml-auto flex h-7 w-60 items-center gap-2 rounded border border-edge bg-canvas px-2 focus-within:border-accent/60">
            <Search className="h-3.5 w-3.5 text-muted" aria-hidden />
            <input
              ref={input}
              value={query}
              onChange={(e) => setQuery(e.target.value)}
              placeholder={t('shortcuts.search')}
              aria-label={t('shortcuts.search')}
              className="flex-1 bg-transparent text-xs text-ink outline-none placeholder:text-subtle"
            />
          </div>
          <IconButton label={t('system.close')} icon={X} onClick={close} noTitle />
        </header>
        {/* Focusable, so a list taller than the sheet can be scrolled from the keyboard. */}
        <div tabIndex={0} className="grid flex-1 grid-cols-2 gap-x-8 gap-y-4 overflow-y-auto px-4 py-3">
          {sections.length === 0 && <p className="col-span-2 py-6 text-center text-xs text-muted">{t('shortcuts.noMatch', { query })}</p>}
          {sections.map((section) => (
            <section key={section.id}>
              <h3 className="mb-1.5 text-[10px] font-medium uppercase tracking-wider text-subtle">{section.title}</h3>
              <ul className="space-y-1">
                {section.rows.map((row) => (
                  <li key={`${row.typed ?? ''}${row.description}`} className="flex items-center justify-between gap-3 text-xs">
                    <span className="text-zinc-300">{row.description}</span>
                    <span className="flex shrink-0 items-center gap-1 font-mono text-[10px] text-muted">
                      {row.keys && <kbd className="rounded border border-edge bg-canvas px-1.5 py-px">{formatKeys(row.keys, usesCmdKey)}</kbd>}
                      {row.typed && (
                        <>
                          <span className="font-sans">{t('shortcuts.then')}</span>
                          <kbd className="rounded border border-edge bg-canvas px-1.5 py-px">{row.typed}</kbd>
                        </>
                      )}
                    </span>
                  </li>
                ))}
              </ul>
            </section>
          ))}
        </div>
        <footer className="border-t border-edge px-4 py-2 text-[11px] text-muted">{t('shortcuts.tip')}</footer>
    </Dialog>
  );
}
