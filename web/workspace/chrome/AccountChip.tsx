/**
 * The signed-in account at the right end of the title strip. It opens a small account menu with
 * sign-out and account deletion, each behind its confirmation dialog (until the settings panel
 * takes these over).
 */
import { ChevronDown, LogOut, Trash2, UserRound } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { DeleteAccountDialog, LogOutDialog } from '../../account';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../foundation/session/authStore';

type OpenDialog = 'log-out' | 'delete' | null;

export function AccountChip() {
  const t = useTranslation();
  const email = useAuthStore((s) => s.user?.email ?? '');
  const name = useAuthStore((s) => s.user?.name ?? '');
  const label = email || name;
  const [menuOpen, setMenuOpen] = useState(false);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!menuOpen) return;
    const onPointer = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setMenuOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setMenuOpen(false);
    };
    window.addEventListener('mousedown', onPointer);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('mousedown', onPointer);
      window.removeEventListener('keydown', onKey);
    };
  }, [menuOpen]);

  const choose = (next: OpenDialog) => {
    setMenuOpen(false);
    setDialog(next);
  };

  return (
    <div ref={root} className="relative ml-1 border-l border-edge pl-2">
      <button
        type="button"
        data-testid="account-menu-button"
        aria-label={t('accountMenu.open')}
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        title={label}
        onClick={() => setMenuOpen((open) => !open)}
        className={`flex h-[22px] items-center gap-1 rounded px-1.5 text-[11px] hover:bg-white/[0.08] hover:text-ink ${menuOpen ? 'bg-white/[0.08] text-ink' : 'text-zinc-500'}`}
      >
        <span data-testid="signed-in-email" className="max-w-[180px] truncate">
          {label}
        </span>
        <ChevronDown className="h-3 w-3" aria-hidden />
      </button>
      {menuOpen && (
        <div
          role="menu"
          data-vask-overlay
          data-testid="account-menu"
          className="absolute right-0 top-[26px] z-[80] w-64 overflow-hidden rounded-lg border border-edge bg-panel py-1 shadow-2xl shadow-black/60"
        >
          <div className="flex items-center gap-2.5 border-b border-edge px-3 pb-2.5 pt-2">
            <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-accent/15 text-accent">
              <UserRound className="h-4 w-4" aria-hidden />
            </span>
            <div className="min-w-0">
              <div className="text-[10px] uppercase tracking-wider text-zinc-500">{t('accountMenu.signedInAs')}</div>
              <div className="truncate text-xs text-ink">{label}</div>
            </div>
          </div>
          <button type="button" role="menuitem" onClick={() => choose('log-out')} className="flex w-full items-center gap-2 px-3 py-2 text-left text-xs text-zinc-300 hover:bg-white/[0.06] hover:text-ink">
            <LogOut className="h-3.5 w-3.5" aria-hidden />
            {t('accountMenu.logOut')}
          </button>
          <button type="button" role="menuitem" onClick={() => choose('delete')} className="flex w-full items-center gap-2 px-3 py-2 text-left text-xs text-red-400 hover:bg-red-500/10 hover:text-red-300">
            <Trash2 className="h-3.5 w-3.5" aria-hidden />
            {t('accountMenu.deleteAccount')}
          </button>
        </div>
      )}
      {dialog === 'log-out' && <LogOutDialog onClose={() => setDialog(null)} />}
      {dialog === 'delete' && <DeleteAccountDialog onClose={() => setDialog(null)} />}
    </div>
  );
}
