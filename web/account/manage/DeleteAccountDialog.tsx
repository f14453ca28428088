/**
 * Deletes the account after confirmation. The session is signed out by the deletion itself;
 * the page then reloads into the signed-out application. A failure keeps the dialog open with
 * the reason.
 */
import { useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { reloadPage } from '../../foundation/session/pageReload';
import { useAuthStore } from '../../foundation/session/authStore';
import { ConfirmDialog } from './ConfirmDialog';
import { failureText } from './failureText';

export function DeleteAccountDialog({ onClose }: { onClose: () => void }) {
  const t = useTranslation();
  const deleteAccount = useAuthStore((s) => s.deleteAccount);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const confirm = async () => {
    setBusy(true);
    setError(null);
    try {
      await deleteAccount();
      reloadPage();
    } catch (failure) {
      setError(failureText(failure, t('deleteDialog.failed')));
      setBusy(false);
    }
  };

  return (
    <ConfirmDialog
      testId="delete-account-dialog"
      title={t('deleteDialog.title')}
      cancelLabel={t('deleteDialog.cancel')}
      confirmLabel={t('deleteDialog.confirm')}
      busyLabel={t('deleteDialog.deleting')}
      danger
      busy={busy}
      error={error}
      onCancel={onClose}
      onConfirm={() => void confirm()}
    >
      <p>
        {t('deleteDialog.lead')}
        <strong data-testid="permanently-delete" className="font-semibold text-red-400">
          {t('deleteDialog.emphasis')}
        </strong>
        {t('deleteDialog.rest')}
      </p>
      <ul className="space-y-0.5 pl-2 text-zinc-400">
        <li>{t('deleteDialog.itemChats')}</li>
        <li>{t('deleteDialog.itemPortfolios')}</li>
        <li>{t('deleteDialog.itemAlerts')}</li>
      </ul>
      <p className="text-zinc-400">{t('deleteDialog.analytics')}</p>
      <p className="font-medium text-ink">{t('deleteDialog.irreversible')}</p>
    </ConfirmDialog>
  );
}
