/**
 * The account's confirmation dialog: a title, a body, "Cancel" and one confirming action, with a
 * spinner while the action runs and the failure under the body. Escape and a click beside the
 * dialog cancel, except while the action runs.
 */
import { useRef, type ReactNode } from 'react';
import { Button, Dialog, DialogTitle, Spinner } from '../../ui';

export interface ConfirmDialogProps {
  title: string;
  children: ReactNode;
  cancelLabel: string;
  confirmLabel: string;
  onCancel: () => void;
  onConfirm: () => void;
  /** The action is running: buttons are disabled and the confirm button shows a spinner. */
  busy?: boolean;
  /** Shown on the confirm button while busy (defaults to the confirm label). */
  busyLabel?: string;
  danger?: boolean;
  error?: string | null;
  testId?: string;
}

export function ConfirmDialog({
  title,
  children,
  cancelLabel,
  confirmLabel,
  onCancel,
  onConfirm,
  busy = false,
  busyLabel,
  danger = false,
  error = null,
  testId,
}: ConfirmDialogProps) {
  const cancelButton = useRef<HTMLButtonElement>(null);
  const confirmVariant = danger ? 'danger' : 'primary';

  return (
    <Dialog
      onClose={onCancel}
      dismissible={!busy}
      initialFocus={cancelButton}
      backdropClassName="bg-black/60 p-6"
      testId={testId}
      className="w-full max-w-[420px] overflow-hidden rounded-xl border border-edge bg-panel shadow-2xl shadow-black/60"
      // React events bubble through portals: keep presses away from the opener's handlers (the window-drag strip).
      onMouseDown={(event) => event.stopPropagation()}
    >
        <div className="flex flex-col gap-3 px-6 pb-5 pt-6">
          <DialogTitle className="text-base font-semibold text-ink">{title}</DialogTitle>
          <div className="space-y-3 text-sm leading-relaxed text-zinc-300">{children}</div>
          {error && (
            <p role="alert" className="rounded-md border border-red-500/30 bg-red-500/10 px-3 py-2 text-sm text-red-300">
              {error}
            </p>
          )}
        </div>
        <div className="flex justify-end gap-2 border-t border-edge bg-black/20 px-6 py-3">
          <Button ref={cancelButton} variant="ghost" onClick={onCancel} disabled={busy}>
            {cancelLabel}
          </Button>
          <Button variant={confirmVariant} onClick={onConfirm} disabled={busy} aria-busy={busy || undefined} className="flex items-center gap-2 disabled:opacity-70">
            {busy && <Spinner />}
            {busy ? (busyLabel ?? confirmLabel) : confirmLabel}
          </Button>
        </div>
    </Dialog>
  );
}
