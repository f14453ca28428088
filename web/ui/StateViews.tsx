/** What a panel shows with nothing to list, or after a load failed (with a way to try again). */
import { AlertTriangle, Inbox, type LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from './Button';
import { cx } from './classNames';

export function EmptyState({ title, children, icon: Icon = Inbox, className }: { title: string; children?: ReactNode; icon?: LucideIcon; className?: string }) {
  return (
    <div className={cx('flex flex-col items-center justify-center gap-2 p-6 text-center', className)}>
      <Icon className="h-6 w-6 text-subtle" aria-hidden />
      <p className="text-sm font-medium text-ink">{title}</p>
      {children && <div className="text-xs text-muted">{children}</div>}
    </div>
  );
}

export function ErrorState({ title, message, retryLabel, onRetry, className }: { title: string; message?: string; retryLabel: string; onRetry: () => void; className?: string }) {
  return (
    <div role="alert" className={cx('flex flex-col items-center justify-center gap-2 p-6 text-center', className)}>
      <AlertTriangle className="h-6 w-6 text-red-400" aria-hidden />
      <p className="text-sm font-medium text-ink">{title}</p>
      {message && <p className="text-xs text-muted">{message}</p>}
      <Button variant="secondary" size="sm" onClick={onRetry} className="mt-1">
        {retryLabel}
      </Button>
    </div>
  );
}
