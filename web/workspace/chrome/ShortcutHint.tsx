/** The small badge pointing at the shortcut sheet, shown while the chat column is folded. */
import { X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { platformFlags } from '../../foundation/config/platform';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { formatKeys } from './shortcuts';
import { dismissHint, hintOfferedThisStart } from './shortcutHint';
import { useShortcutSheetStore } from './shortcutSheetStore';
import { Button } from '../../ui/Button';

export function ShortcutHint() {
  const t = useTranslation();
  const [offered, setOffered] = useState(() => hintOfferedThisStart(platformFlags.isTouch));
  const chatCollapsed = useShellLayoutStore((s) => s.chatCollapsed);
  const openSheet = useShortcutSheetStore((s) => s.openSheet);
  const visible = offered && chatCollapsed;

  const dismiss = () => {
    dismissHint();
    setOffered(false);
  };

  useEffect(() => {
    if (!visible) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') dismiss();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [visible]);

  if (!visible) return null;
  return (
    <div data-testid="shortcut-hint" className="fixed bottom-4 right-4 z-hint flex items-center gap-1 rounded-full border border-edge bg-panel/95 py-1 pl-3 pr-1 text-[11px] text-muted shadow-lg">
      <Button
        variant="bare"
        className="flex items-center gap-1.5 hover:text-ink"
        onClick={() => {
          dismiss();
          openSheet();
        }}
      >
        {t('shortcuts.hint.press')}
        <kbd className="rounded border border-edge bg-canvas px-1 font-mono text-[10px] text-ink">{formatKeys(['mod', '?'], platformFlags.usesCmdKey)}</kbd>
        {t('shortcuts.hint.forShortcuts')}
      </Button>
      <Button variant="bare" aria-label={t('shortcuts.hint.dismiss')} onClick={dismiss} className="rounded-full p-1 hover:bg-white/10 hover:text-ink">
        <X className="h-3 w-3" aria-hidden />
      </Button>
    </div>
  );
}
