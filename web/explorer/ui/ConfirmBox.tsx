/** A small yes/no question over the Explorer ("Remove AAPL from your watchlist?"). */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, Dialog, DialogTitle } from '../../ui';

export function ConfirmBox({ question, confirmLabel, onConfirm, onClose }: { question: string; confirmLabel: string; onConfirm: () => void; onClose: () => void }) {
  const t = useTranslation();
  return (
    <Dialog onClose={onClose} testId="explorer-confirm" className="w-[320px] p-4">
      <DialogTitle className="mb-4 text-sm text-ink">{question}</DialogTitle>
      <div className="flex justify-end gap-2">
        <Button size="sm" variant="ghost" onClick={onClose}>
          {t('explorer.cancel')}
        </Button>
        <Button
          size="sm"
          variant="danger"
          onClick={() => {
            onClose();
            onConfirm();
          }}
        >
          {confirmLabel}
        </Button>
      </div>
    </Dialog>
  );
}
