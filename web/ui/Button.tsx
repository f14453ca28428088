/**
 * The one button of the UI. Variants give the common looks; `bare` adds nothing to the given
 * classes (the focus ring is every control's), for buttons whose look is their own.
 */
import type { ButtonHTMLAttributes, Ref } from 'react';
import { cx } from './classNames';

export type ButtonVariant = 'primary' | 'secondary' | 'ghost' | 'danger' | 'link' | 'bare';
export type ButtonSize = 'sm' | 'md' | 'lg';

const VARIANTS: Record<ButtonVariant, string> = {
  primary: 'rounded-lg bg-accent font-semibold text-canvas hover:brightness-110',
  secondary: 'rounded-lg border border-edge bg-panel text-ink hover:bg-white/[0.06]',
  ghost: 'rounded-lg text-muted hover:bg-white/5 hover:text-ink',
  danger: 'rounded-lg bg-red-600 font-semibold text-white hover:bg-red-500',
  link: 'rounded text-accent underline-offset-2 hover:underline',
  bare: '',
};

const SIZES: Record<ButtonSize, string> = {
  sm: 'px-2.5 py-1 text-xs',
  md: 'px-4 py-2 text-sm',
  lg: 'px-5 py-2.5 text-sm',
};

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  /** Padding and text size; not applied to `bare` and `link` buttons. */
  size?: ButtonSize;
  ref?: Ref<HTMLButtonElement>;
}

export function Button({ variant = 'secondary', size = 'md', type = 'button', className, ref, ...rest }: ButtonProps) {
  const look = variant === 'bare' ? '' : cx(VARIANTS[variant], variant === 'link' ? '' : SIZES[size], 'disabled:cursor-not-allowed disabled:opacity-50');
  return (
    <button
      ref={ref}
      type={type}
      className={cx(look, className) || undefined}
      {...rest}
    />
  );
}
