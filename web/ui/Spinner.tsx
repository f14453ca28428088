/** A turning ring. With a label it is announced as a status; without one it is decoration. */
import { Loader2 } from 'lucide-react';
import { cx } from './classNames';

export function Spinner({ label, className }: { label?: string; className?: string }) {
  const ring = <Loader2 className={cx('animate-spin', className ?? 'h-4 w-4')} aria-hidden />;
  if (!label) return ring;
  return (
    <span role="status" className="inline-flex items-center">
      {ring}
      <span className="sr-only">{label}</span>
    </span>
  );
}
