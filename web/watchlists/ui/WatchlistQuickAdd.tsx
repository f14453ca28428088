/**
 * The quick-add dialog: opened by "vask:open-watchlist-quickadd" (palette, chat actions, widgets)
 * with an optional symbol; adds one symbol to the active list.
 */
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { inferAssetType } from '../../market';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, Dialog, DialogTitle, TextField } from '../../ui';
import { watchlistSymbol } from '../logic/names';
import { useAssetStore } from '../store/useAssetStore';

export const QUICK_ADD_EVENT = 'vask:open-watchlist-quickadd';

export function WatchlistQuickAdd() {
  const t = useTranslation();
  const [open, setOpen] = useState(false);
  const [value, setValue] = useState('');
  const [error, setError] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const onOpen = (event: Event) => {
      const detail = (event as CustomEvent<unknown>).detail;
      const symbol = typeof detail === 'object' && detail !== null ? (detail as { symbol?: unknown }).symbol : undefined;
      setValue(typeof symbol === 'string' ? symbol.toUpperCase().slice(0, 24) : '');
      setError(null);
      setOpen(true);
    };
    window.addEventListener(QUICK_ADD_EVENT, onOpen);
    return () => window.removeEventListener(QUICK_ADD_EVENT, onOpen);
  }, []);

  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    const symbol = watchlistSymbol(value);
    if (!symbol) {
      setError(t('watchlists.quickAdd.invalid'));
      return;
    }
    useAssetStore.getState().addToWatchlist({ symbol, name: symbol, type: inferAssetType(symbol) });
    setOpen(false);
  };

  return (
    <Dialog open={open} onClose={() => setOpen(false)} initialFocus={input} testId="watchlist-quickadd" className="w-[360px] p-4">
      <form onSubmit={submit} className="flex flex-col gap-3">
        <DialogTitle className="text-sm font-semibold text-ink">{t('watchlists.quickAdd.title')}</DialogTitle>
        <TextField
          ref={input}
          label={t('watchlists.quickAdd.title')}
          labelClassName="sr-only"
          placeholder={t('watchlists.quickAdd.placeholder')}
          hint={t('watchlists.quickAdd.hint')}
          error={error ?? undefined}
          value={value}
          maxLength={24}
          autoComplete="off"
          spellCheck={false}
          onChange={(e) => {
            setValue(e.target.value.toUpperCase());
            setError(null);
          }}
        />
        <div className="flex justify-end gap-2">
          <Button variant="ghost" size="sm" onClick={() => setOpen(false)}>
            {t('watchlists.quickAdd.cancel')}
          </Button>
          <Button variant="primary" size="sm" type="submit" disabled={value.trim() === ''}>
            {t('watchlists.quickAdd.add')}
          </Button>
        </div>
      </form>
    </Dialog>
  );
}
