/** A short label shown on hover and on keyboard focus of its trigger, and given to it as its description. */
import * as RadixTooltip from '@radix-ui/react-tooltip';
import type { ReactElement } from 'react';

export function Tooltip({ label, children, side = 'bottom' }: { label: string; children: ReactElement; side?: 'top' | 'right' | 'bottom' | 'left' }) {
  return (
    <RadixTooltip.Provider delayDuration={400}>
      <RadixTooltip.Root>
        <RadixTooltip.Trigger asChild>{children}</RadixTooltip.Trigger>
        <RadixTooltip.Portal>
          <RadixTooltip.Content side={side} sideOffset={4} className="z-popover rounded border border-edge bg-panel px-2 py-1 text-[11px] text-ink shadow-lg">
            {label}
          </RadixTooltip.Content>
        </RadixTooltip.Portal>
      </RadixTooltip.Root>
    </RadixTooltip.Provider>
  );
}
