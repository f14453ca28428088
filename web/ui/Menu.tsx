/**
 * A menu button and its menu, after the ARIA menu pattern (Radix dropdown menu): Enter, Space and
 * the down arrow open it on the first item, the arrows and Home/End move, typing a letter jumps,
 * Escape closes it and focus returns to the button.
 */
import * as RadixMenu from '@radix-ui/react-dropdown-menu';
import type { ComponentPropsWithoutRef, ReactElement, ReactNode } from 'react';
import { cx } from './classNames';

export interface MenuProps {
  /** The menu button; it must accept a ref. */
  trigger: ReactElement;
  children: ReactNode;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  align?: 'start' | 'center' | 'end';
  className?: string;
  testId?: string;
}

export function Menu({ trigger, children, open, onOpenChange, align = 'end', className, testId }: MenuProps) {
  return (
    <RadixMenu.Root open={open} onOpenChange={onOpenChange} modal={false}>
      <RadixMenu.Trigger asChild>{trigger}</RadixMenu.Trigger>
      <RadixMenu.Portal>
        <RadixMenu.Content
          align={align}
          sideOffset={4}
          data-vask-overlay
          data-testid={testId}
          className={cx('z-popover overflow-hidden rounded-lg border border-edge bg-panel py-1 shadow-2xl shadow-black/60 outline-none', className)}
        >
          {children}
        </RadixMenu.Content>
      </RadixMenu.Portal>
    </RadixMenu.Root>
  );
}

export type MenuItemProps = Omit<ComponentPropsWithoutRef<typeof RadixMenu.Item>, 'className'> & { tone?: 'normal' | 'danger'; className?: string };

export function MenuItem({ tone = 'normal', className, ...rest }: MenuItemProps) {
  const colours =
    tone === 'danger'
      ? 'text-red-400 data-[highlighted]:bg-red-500/10 data-[highlighted]:text-red-300'
      : 'text-zinc-300 data-[highlighted]:bg-white/[0.06] data-[highlighted]:text-ink';
  return <RadixMenu.Item className={cx('flex w-full cursor-pointer select-none items-center gap-2 px-3 py-2 text-left text-xs outline-none', colours, className)} {...rest} />;
}

/** A non-interactive heading inside a menu. */
export function MenuLabel({ children, className }: { children: ReactNode; className?: string }) {
  return <RadixMenu.Label className={className}>{children}</RadixMenu.Label>;
}

export function MenuSeparator() {
  return <RadixMenu.Separator className="my-1 h-px bg-edge" />;
}
