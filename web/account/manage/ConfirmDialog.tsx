/**
 * The account's confirmation dialog: a title, a body, "Cancel" and one confirming action, with a
 * spinner while the action runs and the failure under the body. Escape and a click beside the
 * dialog cancel, except while the action runs.
 */
import { Loader2 } from 'lucide-react';
import { useEffect, useId, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';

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
  const titleId = useId();
  const cancelButton = useRef<HTMLButtonElement>(null);
  const busyRef = useRef(busy);
  busyRef.current = busy;

  useEffect(() => cancelButton.current?.focus(), []);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      if (!busyRef.current) onCancel();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [onCancel]);

  const confirmTone = danger ? 'bg-red-600 text-white hover:bg-red-500' : 'bg-accent text-canvas hover:brightness-110';

  // Portalled to the body, so no ancestor's stacking or pointer handling (the window-drag strip) reaches it.
  return createPortal(
    <div
      className="fixed inset-0 z-[600] flex items-center justify-center bg-black/60 p-6"
      onMouseDown={(event) => {
        // React events still bubble through the portal: keep presses away from the opener's handlers.
        event.stopPropagation();
        if (event.target === event.currentTarget && !busy) onCancel();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        data-testid={testId}
        className="w-full max-w-[420px] overflow-hidden rounded-xl border border-edge bg-panel shadow-2xl shadow-black/60"
      >
        <div className="flex flex-col gap-3 px-6 pb-5 pt-6">
          <h2 id={titleId} className="text-base font-semibold text-ink">
            {title}
          </h2>
          <div className="space-y-3 text-sm leading-relaxed text-zinc-300">{children}</div>
          {error && (
            <p role="alert" className="rounded-md border border-red-500/30 bg-red-500/10 px-3 py-2 text-sm text-red-300">
              {error}
            </p>
          )}
        </div>
        <div className="flex justify-end gap-2 border-t border-edge bg-black/20 px-6 py-3">
          <button
            ref={cancelButton}
            type="button"
            onClick={onCancel}
            disabled={busy}
            className="rounded-lg px-4 py-2 text-sm text-muted hover:bg-white/5 hover:text-ink disabled:opacity-50"
          >
            {cancelLabel}
          </button>
          <button
            type="button"
            onClick={onConfirm}
            disabled={busy}
            aria-busy={busy || undefined}
            className={`flex items-center gap-2 rounded-lg px-4 py-2 text-sm font-semibold disabled:opacity-70 ${confirmTone}`}
          >
            {busy && <Loader2 className="h-4 w-4 animate-spin" aria-hidden />}
            {busy ? (busyLabel ?? confirmLabel) : confirmLabel}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
