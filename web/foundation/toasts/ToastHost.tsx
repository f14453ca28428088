/** Shows the toasts raised with the "vask:toast" event, stacked at the top right. */
import { CircleAlert, CircleCheck, Info, TriangleAlert, X, type LucideIcon } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from '../i18n/useTranslation';
import {
  TOAST_EVENT,
  TOAST_SWEEP_MS,
  addToast,
  parseToastRequest,
  removeToast,
  sweepExpired,
  type Toast,
  type ToastKind,
} from './toastQueue';
import { Button } from '../../ui/Button';

const KIND_STYLE: Record<ToastKind, { icon: LucideIcon; tint: string; iconTint: string }> = {
  success: { icon: CircleCheck, tint: 'border-emerald-500/40', iconTint: 'text-emerald-400' },
  info: { icon: Info, tint: 'border-sky-500/40', iconTint: 'text-sky-400' },
  warn: { icon: TriangleAlert, tint: 'border-amber-500/40', iconTint: 'text-amber-400' },
  error: { icon: CircleAlert, tint: 'border-red-500/40', iconTint: 'text-red-400' },
};

export function ToastHost() {
  const t = useTranslation();
  const [toasts, setToasts] = useState<readonly Toast[]>([]);
  const nextId = useRef(1);

  useEffect(() => {
    const onToast = (event: Event) => {
      const request = parseToastRequest((event as CustomEvent).detail);
      if (!request) return;
      const id = nextId.current++;
      setToasts((list) => addToast(list, request, id, Date.now()));
    };
    window.addEventListener(TOAST_EVENT, onToast);
    return () => window.removeEventListener(TOAST_EVENT, onToast);
  }, []);

  const hasToasts = toasts.length > 0;
  useEffect(() => {
    if (!hasToasts) return;
    const sweep = setInterval(() => setToasts((list) => sweepExpired(list, Date.now())), TOAST_SWEEP_MS);
    return () => clearInterval(sweep);
  }, [hasToasts]);

  if (!hasToasts) return null;
  return (
    <div className="pointer-events-none fixed right-4 top-10 z-toast flex w-80 flex-col gap-2" aria-live="polite">
      {toasts.map((toast) => {
        const style = KIND_STYLE[toast.kind];
        const Icon = style.icon;
        return (
          <div
            key={toast.id}
            role={toast.kind === 'error' ? 'alert' : 'status'}
            data-kind={toast.kind}
            className={`pointer-events-auto flex items-start gap-2.5 rounded-lg border bg-panel/95 px-3 py-2.5 text-sm text-ink shadow-lg shadow-black/40 backdrop-blur ${style.tint}`}
          >
            <Icon className={`mt-0.5 h-4 w-4 shrink-0 ${style.iconTint}`} aria-hidden />
            <p className="flex-1 leading-snug">{toast.message}</p>
            <Button
              variant="bare"
              onClick={() => setToasts((list) => removeToast(list, toast.id))}
              className="rounded p-0.5 text-muted hover:bg-white/5 hover:text-ink"
              aria-label={t('system.dismiss')}
              title={t('system.dismiss')}
            >
              <X className="h-3.5 w-3.5" aria-hidden />
            </Button>
          </div>
        );
      })}
    </div>
  );
}
