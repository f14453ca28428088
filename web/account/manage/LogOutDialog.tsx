/** Asks before signing out; confirming signs out, which reloads the page. */
import { useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../foundation/session/authStore';
import { ConfirmDialog } from './ConfirmDialog';

export function LogOutDialog({ onClose }: { onClose: () => void }) {
  const t = useTranslation();
  const logout = useAuthStore((s) => s.logout);
  const [busy, setBusy] = useState(false);
  return (
    <ConfirmDialog
      testId="log-out-dialog"
      title={t('logOutDialog.title')}
      cancelLabel={t('logOutDialog.cancel')}
      confirmLabel={t('logOutDialog.confirm')}
      busy={busy}
      onCancel={onClose}
      onConfirm={() => {
        setBusy(true);
        void logout();
      }}
    >
      <p>{t('logOutDialog.message')}</p>
    </ConfirmDialog>
  );
}
