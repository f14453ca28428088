/** A side column of the main screen: its width, a plain header, and the forced repaint. */
import { useRef, type ReactNode } from 'react';
import { useForcedRepaint } from './useForcedRepaint';

export function ColumnFrame({
  width,
  min,
  max,
  testId,
  children,
  className = '',
}: {
  width: number;
  min: number;
  max: number;
  testId: string;
  children: ReactNode;
  className?: string;
}) {
  const root = useRef<HTMLElement>(null);
  useForcedRepaint(root);
  return (
    <section
      ref={root}
      data-testid={testId}
      className={`flex h-full shrink-0 flex-col overflow-hidden bg-panel ${className}`}
      style={{ width, minWidth: min, maxWidth: max }}
    >
      {children}
    </section>
  );
}

export function ColumnHeader({ title, icon, actions }: { title: string; icon: ReactNode; actions?: ReactNode }) {
  return (
    <header className="flex h-[30px] shrink-0 items-center gap-2 border-b border-[#1f1f23] bg-[#0d0d10] px-3 text-[11px] font-medium uppercase tracking-wider text-muted">
      {icon}
      <span className="flex-1 truncate">{title}</span>
      {actions}
    </header>
  );
}

export function ColumnPlaceholder({ text }: { text: string }) {
  return (
    <div className="flex flex-1 items-center justify-center p-6">
      <p className="text-center text-xs text-muted">{text}</p>
    </div>
  );
}
