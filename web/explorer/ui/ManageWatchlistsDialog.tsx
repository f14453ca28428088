/**
 * Managing the lists: create, rename inline, delete after a confirm. Errors show as the store's
 * text (or the generic one), never as a server internal.
 */
import { Pencil, Trash2 } from 'lucide-react';
import { useRef, useState, type FormEvent } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, Dialog, DialogTitle, IconButton, TextField } from '../../ui';
import { useAssetStore, WatchlistError } from '../../watchlists';
import { PendingDot } from './WatchlistSwitcher';

function messageOf(error: unknown, fallback: string): string {
  if (error instanceof WatchlistError) return error.message;
  const detail = (error as { detail?: unknown }).detail;
  return typeof detail === 'string' && detail !== '' ? detail : fallback;
}

export function ManageWatchlistsDialog({ onClose, startWithCreate }: { onClose: () => void; startWithCreate: boolean }) {
  const t = useTranslation();
  const lists = useAssetStore((s) => s.watchlists);
  const [newName, setNewName] = useState('');
  const [editing, setEditing] = useState<{ id: string; name: string } | null>(null);
  const [confirming, setConfirming] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const createInput = useRef<HTMLInputElement>(null);

  const run = async (task: () => Promise<unknown>, fallback: string) => {
    setBusy(true);
    setError(null);
    try {
      await task();
      return true;
    } catch (e) {
      setError(messageOf(e, fallback));
      return false;
    } finally {
      setBusy(false);
    }
  };

  const create = async (event: FormEvent) => {
    event.preventDefault();
    if (await run(() => useAssetStore.getState().createWatchlistGroup(newName), t('watchlists.createFailed'))) setNewName('');
  };

  const rename = async (event: FormEvent) => {
    event.preventDefault();
    if (!editing) return;
    if (await run(() => useAssetStore.getState().renameWatchlistGroup(editing.id, editing.name), t('watchlists.renameFailed'))) setEditing(null);
  };

  const remove = async (id: string) => {
    if (lists.length <= 1) {
      setError(t('watchlists.lastList'));
      setConfirming(null);
      return;
    }
    await run(() => useAssetStore.getState().deleteWatchlistGroup(id), t('watchlists.deleteFailed'));
    setConfirming(null);
  };

  return (
    <Dialog onClose={onClose} dismissible={!busy} testId="manage-watchlists" className="w-[400px] p-4" {...(startWithCreate ? { initialFocus: createInput } : {})}>
      <DialogTitle className="mb-3 text-sm font-semibold text-ink">{t('explorer.manageWatchlists')}</DialogTitle>
      <ul className="mb-3 max-h-[300px] overflow-y-auto rounded border border-edge" aria-label={t('explorer.manageWatchlists')}>
        {lists.map((list) => (
          <li key={list.id} className="flex min-h-[34px] items-center gap-2 border-b border-edge px-2 text-xs last:border-b-0" data-testid="manage-watchlist-row">
            {editing?.id === list.id ? (
              <form onSubmit={rename} className="flex flex-1 items-center gap-2">
                <TextField
                  label={t('explorer.rename')}
                  labelClassName="sr-only"
                  className="flex-1"
                  value={editing.name}
                  autoFocus
                  onChange={(e) => setEditing({ id: list.id, name: e.target.value })}
                  onKeyDown={(e) => {
                    if (e.key === 'Escape') {
                      e.stopPropagation();
                      setEditing(null);
                    }
                  }}
                />
                <Button type="submit" size="sm" variant="primary" disabled={busy}>
                  {t('explorer.save')}
                </Button>
              </form>
            ) : confirming === list.id ? (
              <>
                <span className="flex-1 truncate text-ink">{t('explorer.deleteConfirm', { name: list.name })}</span>
                <Button size="sm" variant="ghost" onClick={() => setConfirming(null)}>
                  {t('explorer.cancel')}
                </Button>
                <Button size="sm" variant="danger" disabled={busy} onClick={() => void remove(list.id)}>
                  {t('explorer.delete')}
                </Button>
              </>
            ) : (
              <>
                <span className="min-w-0 flex-1 truncate text-ink">{list.name}</span>
                {list.pendingSync ? <PendingDot /> : null}
                <span className="font-mono text-[10px] text-subtle">{list.symbols.length}</span>
                <IconButton label={`${t('explorer.rename')} ${list.name}`} icon={Pencil} onClick={() => setEditing({ id: list.id, name: list.name })} />
                <IconButton label={`${t('explorer.delete')} ${list.name}`} icon={Trash2} onClick={() => setConfirming(list.id)} />
              </>
            )}
          </li>
        ))}
      </ul>
      <form onSubmit={create} className="flex items-end gap-2">
        <TextField
          ref={createInput}
          label={t('explorer.newWatchlist')}
          className="flex-1"
          placeholder={t('explorer.namePlaceholder')}
          value={newName}
          onChange={(e) => setNewName(e.target.value)}
        />
        <Button type="submit" size="sm" variant="primary" disabled={busy || newName.trim() === ''}>
          {t('explorer.create')}
        </Button>
      </form>
      {error ? (
        <p role="alert" data-testid="manage-watchlists-error" className="mt-2 text-xs text-red-400">
          {error}
        </p>
      ) : null}
      <div className="mt-3 flex justify-end">
        <Button size="sm" variant="ghost" onClick={onClose}>
          {t('explorer.close')}
        </Button>
      </div>
    </Dialog>
  );
}
