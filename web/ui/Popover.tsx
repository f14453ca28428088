/** A non-modal panel anchored to its trigger: Escape and a press outside close it, focus returns to the trigger. */
import * as RadixPopover from '@radix-ui/react-popover';
import type { ReactElement, ReactNode } from 'react';
import { cx } from './classNames';

export interface PopoverProps {
  /** The element that opens the popover; it must accept a ref (a button). */
  trigger: ReactElement;
  children: ReactNode;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  side?: 'top' | 'right' | 'bottom' | 'left';
  align?: 'start' | 'center' | 'end';
  label?: string;
  className?: string;
}

export function Popover({ trigger, children, open, onOpenChange, side = 'bottom', align = 'center', label, className }: PopoverProps) {
  return (
    <RadixPopover.Root open={open} onOpenChange={onOpenChange}>
      <RadixPopover.Trigger asChild>{trigger}</RadixPopover.Trigger>
      <RadixPopover.Portal>
        <RadixPopover.Content
          side={side}
          align={align}
          sideOffset={4}
          aria-label={label}
          data-vask-overlay
          className={cx('z-popover rounded-lg border border-edge bg-panel p-3 text-sm text-ink shadow-2xl shadow-black/60 outline-none', className)}
        >
          {children}
        </RadixPopover.Content>
      </RadixPopover.Portal>
    </RadixPopover.Root>
  );
}
