/**
 * Tabs after the ARIA tabs pattern (Radix tabs): one tab stop for the list, the arrows and
 * Home/End move between tabs, each tab controls its panel. The list holds tabs only; actions
 * beside the tabs (add, close) go outside it.
 */
import * as RadixTabs from '@radix-ui/react-tabs';
import type { ComponentPropsWithoutRef } from 'react';
import { cx } from './classNames';

export const Tabs = RadixTabs.Root;

export function TabList({ className, ...rest }: ComponentPropsWithoutRef<typeof RadixTabs.List>) {
  return <RadixTabs.List className={cx('flex', className)} {...rest} />;
}

export function Tab({ className, ...rest }: ComponentPropsWithoutRef<typeof RadixTabs.Trigger>) {
  return (
    <RadixTabs.Trigger
      className={cx('px-3 py-1.5 text-xs text-muted data-[state=active]:text-ink data-[state=active]:shadow-[inset_0_-2px_0_theme(colors.accent)]', className)}
      {...rest}
    />
  );
}

export function TabPanel({ className, ...rest }: ComponentPropsWithoutRef<typeof RadixTabs.Content>) {
  return <RadixTabs.Content className={cx('outline-none', className)} {...rest} />;
}
