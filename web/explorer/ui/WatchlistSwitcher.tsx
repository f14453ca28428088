/**
 * The watchlist switcher: a header menu of the lists (the active one checked, a pending dot on
 * lists not yet on the server), "New watchlist" and "Manage watchlists".
 */
import { Check, ChevronDown, List } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, Menu, MenuItem, MenuSeparator } from '../../ui';
import { useAssetStore } from '../../watchlists';
import { ManageWatchlistsDialog } from './ManageWatchlistsDialog';

export function PendingDot() {
  const t = useTranslation();
  return <span role="img" aria-label={t('watchlists.pendingSyncLabel')} title={t('watchlists.pendingSync')} className="inline-block h-1.5 w-1.5 shrink-0 rounded-full bg-amber-400" />;
}

export function WatchlistSwitcher() {
  const t = useTranslation();
  const lists = useAssetStore((s) => s.watchlists);
  const activeId = useAssetStore((s) => s.activeWatchlistId);
  const pending = useAssetStore((s) => s.pendingOps);
  const [dialog, setDialog] = useState<null | 'manage' | 'create'>(null);
  const active = lists.find((l) => l.id === activeId);

  return (
    <>
      <Menu
        align="start"
        testId="watchlist-switcher-menu"
        trigger={
          <Button variant="bare" data-testid="watchlist-switcher" title={t('explorer.switchList')} className="flex min-w-0 items-center gap-1.5 rounded px-1 py-0.5 text-[11px] font-semibold text-ink hover:bg-white/[0.06]">
            <List className="h-3 w-3 shrink-0 text-muted" aria-hidden />
            <span className="truncate">{active?.name ?? ''}</span>
            <span className="sr-only">{t('explorer.switchList')}</span>
            {active?.pendingSync || (pending > 0 && active && active.id.startsWith('local-')) ? <PendingDot /> : null}
            <ChevronDown className="h-3 w-3 shrink-0 text-muted" aria-hidden />
          </Button>
        }
      >
        {lists.map((list) => (
          <MenuItem key={list.id} onSelect={() => useAssetStore.getState().setActiveWatchlist(list.id)} data-testid="watchlist-switcher-item">
            <Check className={`h-3 w-3 ${list.id === active?.id ? 'text-accent' : 'invisible'}`} aria-hidden />
            <span className="min-w-0 flex-1 truncate">{list.name}</span>
            {list.pendingSync ? <PendingDot /> : null}
            <span className="font-mono text-[10px] text-subtle">{list.symbols.length}</span>
          </MenuItem>
        ))}
        <MenuSeparator />
        <MenuItem onSelect={() => setDialog('create')}>{t('explorer.newWatchlist')}</MenuItem>
        <MenuItem onSelect={() => setDialog('manage')}>{t('explorer.manageWatchlists')}</MenuItem>
      </Menu>
      {dialog ? <ManageWatchlistsDialog startWithCreate={dialog === 'create'} onClose={() => setDialog(null)} /> : null}
    </>
  );
}
