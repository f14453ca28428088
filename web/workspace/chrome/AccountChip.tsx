/**
 * The signed-in account at the right end of the title strip, with sign-out. Account management
 * proper arrives with the settings panel; this keeps sign-out one click away until then.
 */
import { LogOut } from 'lucide-react';
import { useAuthStore } from '../../foundation/session/authStore';
import { useWorkspaceText } from '../i18n/workspaceText';

export function AccountChip() {
  const t = useWorkspaceText();
  const email = useAuthStore((s) => s.user?.email ?? '');
  const logout = useAuthStore((s) => s.logout);
  return (
    <div className="ml-1 flex items-center gap-1 border-l border-edge pl-2">
      <span data-testid="signed-in-email" title={t('shell.signedInAs', { email })} className="max-w-[180px] truncate text-[11px] text-zinc-500">
        {email}
      </span>
      <button
        type="button"
        aria-label={t('shell.logOut')}
        title={t('shell.logOut')}
        onClick={() => void logout()}
        className="flex h-[22px] w-[22px] items-center justify-center rounded text-muted hover:bg-white/[0.08] hover:text-ink"
      >
        <LogOut className="h-3.5 w-3.5" aria-hidden />
      </button>
    </div>
  );
}
