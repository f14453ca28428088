/** A small square icon button of the chrome. */
import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

export function IconButton({
  label,
  icon: Icon,
  onClick,
  active = false,
  children,
  testId,
}: {
  label: string;
  icon: LucideIcon;
  onClick: () => void;
  active?: boolean;
  children?: ReactNode;
  testId?: string;
}) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      aria-pressed={active || undefined}
      data-testid={testId}
      onClick={onClick}
      className={`relative flex h-[22px] min-w-[22px] items-center justify-center rounded px-1 transition-colors hover:bg-white/[0.08] hover:text-ink ${active ? 'text-ink' : 'text-muted'}`}
    >
      <Icon className="h-3.5 w-3.5" aria-hidden />
      {children}
    </button>
  );
}
