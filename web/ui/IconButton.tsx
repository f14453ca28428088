/** A button showing only an icon; its label is the accessible name and the hover hint. */
import type { LucideIcon } from 'lucide-react';
import type { ButtonHTMLAttributes, ReactNode, Ref } from 'react';
import { cx } from './classNames';

export interface IconButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'aria-label' | 'children'> {
  label: string;
  icon: LucideIcon;
  /** Icon size class; the chrome uses 3.5, dialogs 4. */
  iconClassName?: string;
  /** Extra content over the icon, such as a count badge. */
  children?: ReactNode;
  /** Omit the hover hint (when a Tooltip already shows the label). */
  noTitle?: boolean;
  ref?: Ref<HTMLButtonElement>;
}

export function IconButton({ label, icon: Icon, iconClassName = 'h-4 w-4', className, children, noTitle = false, type = 'button', ref, ...rest }: IconButtonProps) {
  return (
    <button
      ref={ref}
      type={type}
      aria-label={label}
      title={noTitle ? undefined : label}
      className={cx('flex items-center justify-center rounded disabled:cursor-not-allowed disabled:opacity-50', className ?? 'p-1 text-muted hover:bg-white/10 hover:text-ink')}
      {...rest}
    >
      <Icon className={iconClassName} aria-hidden />
      {children}
    </button>
  );
}
