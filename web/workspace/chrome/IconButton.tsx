/** A small square icon button of the chrome. */
import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { IconButton as KitIconButton } from '../../ui';

export function IconButton({
  label,
  icon,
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
    <KitIconButton
      label={label}
      icon={icon}
      iconClassName="h-3.5 w-3.5"
      aria-pressed={active || undefined}
      data-testid={testId}
      onClick={onClick}
      className={`relative h-[22px] min-w-[22px] px-1 transition-colors hover:bg-white/[0.08] hover:text-ink ${active ? 'text-ink' : 'text-muted'}`}
    >
      {children}
    </KitIconButton>
  );
}
