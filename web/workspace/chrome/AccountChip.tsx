/**
 * The signed-in account at the right end of the title strip. It opens a small account menu with
 * the account's name and address, sign-out and account deletion, each behind its confirmation dialog (until the settings panel
 * takes these over).
 */
import { ChevronDown, LogOut, Trash2, UserRound } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { DeleteAccountDialog, LogOutDialog } from '../../account';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../foundation/session/authStore';
import { Button, Menu, MenuItem, MenuLabel } from '../../ui';

type OpenDialog = 'log-out' | 'delete' | null;

export function AccountChip() {
  const t = useTranslation();
  const email = useAuthStore((s) => s.user?.email ?? '');
  const name = useAuthStore((s) => (typeof s.user?.name === 'string' ? s.user.name.trim() : ''));
  const label = email || name;
  const [menuOpen, setMenuOpen] = useState(false);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const button = useRef<HTMLButtonElement>(null);
  const hadDialog = useRef(false);

  // The dialogs open from a menu item that is gone by the time they close: focus comes back here.
  useEffect(() => {
    if (dialog !== null) hadDialog.current = true;
    else if (hadDialog.current) {
      hadDialog.current = false;
      const timer = setTimeout(() => button.current?.focus(), 0);
      return () => clearTimeout(timer);
    }
    return undefined;
  }, [dialog]);

  return (
    <div className="relative ml-1 min-w-0 shrink border-l border-edge pl-2">
      <Menu
        open={menuOpen}
        onOpenChange={setMenuOpen}
        testId="account-menu"
        className="w-64"
        trigger={
          <Button
            ref={button}
            variant="bare"
            data-testid="account-menu-button"
            title={label}
            className={`flex h-[22px] max-w-full items-center gap-1 rounded px-1.5 text-[11px] hover:bg-white/[0.08] hover:text-ink ${menuOpen ? 'bg-white/[0.08] text-ink' : 'text-subtle'}`}
          >
            {/* The name starts with the shown address's purpose and contains the address itself. */}
            <span className="sr-only">{t('accountMenu.open')} </span>
            <span data-testid="signed-in-email" className="min-w-0 max-w-[180px] truncate">
              {label}
            </span>
            <ChevronDown className="h-3 w-3 shrink-0" aria-hidden />
          </Button>
        }
      >
        <MenuLabel className="flex items-center gap-2.5 border-b border-edge px-3 pb-2.5 pt-2">
          <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-accent/15 text-accent">
            <UserRound className="h-4 w-4" aria-hidden />
          </span>
          <span className="min-w-0">
            <span className="block text-[10px] uppercase tracking-wider text-subtle">{t('accountMenu.signedInAs')}</span>
            {name && email ? (
              <>
                <span data-testid="signed-in-name" className="block truncate text-xs font-medium text-ink">
                  {name}
                </span>
                <span className="block truncate text-[11px] text-muted">{email}</span>
              </>
            ) : (
              <span className="block truncate text-xs text-ink">{label}</span>
            )}
          </span>
        </MenuLabel>
        <MenuItem onSelect={() => setDialog('log-out')}>
          <LogOut className="h-3.5 w-3.5" aria-hidden />
          {t('accountMenu.logOut')}
        </MenuItem>
        <MenuItem tone="danger" onSelect={() => setDialog('delete')}>
          <Trash2 className="h-3.5 w-3.5" aria-hidden />
          {t('accountMenu.deleteAccount')}
        </MenuItem>
      </Menu>
      {dialog === 'log-out' && <LogOutDialog onClose={() => setDialog(null)} />}
      {dialog === 'delete' && <DeleteAccountDialog onClose={() => setDialog(null)} />}
    </div>
  );
}
