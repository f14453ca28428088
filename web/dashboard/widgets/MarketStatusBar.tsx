/** The market-hours strip: one entry per visible region with status and countdown. */
import { Settings2 } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { DASHBOARD_KEYS } from '../../foundation/storage/keys';
import { readString, writeString } from '../../foundation/storage/storage';
import { cx, IconButton, Menu, MenuItem } from '../../ui';
import { countdownText, marketStatus, type MarketStatus } from '../logic/marketHours';
import { useRegions } from './useRegions';
import { NUM, useTicker } from './common';

export const REGION_ORDER = ['US', 'EU', 'AS', 'LA'] as const;

export function readVisibleRegions(text: string | null): string[] {
  try {
    const parsed: unknown = text === null ? null : JSON.parse(text);
    const codes = Array.isArray(parsed) ? REGION_ORDER.filter((code) => parsed.includes(code)) : [];
    return codes.length ? codes : [...REGION_ORDER];
  } catch {
    return [...REGION_ORDER];
  }
}

export const STATUS_DOT: Readonly<Record<string, string>> = { open: 'bg-emerald-400', pre: 'bg-amber-400', after: 'bg-amber-400', closed: 'bg-zinc-500', holiday: 'bg-red-500' };
export const STATUS_TEXT: Readonly<Record<string, string>> = { open: 'text-emerald-400', pre: 'text-amber-300', after: 'text-amber-300', closed: 'text-muted', holiday: 'text-red-400' };

export function statusKey(status: MarketStatus): string {
  return status.holiday !== null ? 'holiday' : status.state;
}

export function useStatusLabel() {
  const t = useTranslation();
  return (status: MarketStatus, now: number) => {
    const label = status.holiday !== null ? `${t('dashboard.status.closed')} · ${status.holiday || t('dashboard.status.holiday')}` : t(`dashboard.status.${status.state}`);
    const countdown = t(status.countdownTo === 'close' ? 'dashboard.status.closes' : 'dashboard.status.opens', { time: countdownText(status.countdownAt - now) });
    return { label, countdown };
  };
}

export function MarketStatusBar() {
  const t = useTranslation();
  const { regions } = useRegions();
  const now = useTicker(1_000);
  const [visible, setVisible] = useState(() => readVisibleRegions(readString(DASHBOARD_KEYS.marketStatusBarRegions)));
  const statusLabel = useStatusLabel();

  const toggle = (code: string) => {
    const next = visible.includes(code) ? visible.filter((c) => c !== code) : REGION_ORDER.filter((c) => c === code || visible.includes(c));
    if (next.length === 0) return;
    setVisible(next);
    writeString(DASHBOARD_KEYS.marketStatusBarRegions, JSON.stringify(next));
  };

  return (
    <div className="flex h-6 shrink-0 items-center gap-4 border-b border-edge bg-panel px-2 text-[11px]" data-testid="market-status-bar">
      {regions === null ? (
        <span className="text-muted">{t('dashboard.status.loading')}</span>
      ) : (
        REGION_ORDER.filter((code) => visible.includes(code)).map((code) => {
          const region = regions.find((r) => r.code === code);
          if (!region) return null;
          const status = marketStatus(region, now);
          const { label, countdown } = statusLabel(status, now);
          const key = statusKey(status);
          return (
            <span key={code} className="flex items-center gap-1.5" title={t(`dashboard.region.${code}`)}>
              <span className={cx('h-1.5 w-1.5 rounded-full', STATUS_DOT[key])} aria-hidden />
              <span className="font-semibold text-zinc-200">{code}</span>
              <span className={STATUS_TEXT[key]}>{label}</span>
              <span className={cx(NUM, 'text-subtle')}>{countdown}</span>
            </span>
          );
        })
      )}
      <span className="flex-1" />
      <Menu trigger={<IconButton icon={Settings2} label={t('dashboard.status.visibleMarkets')} iconClassName="h-3 w-3" className="rounded p-0.5 text-subtle hover:text-ink" />}>
        {REGION_ORDER.map((code) => (
          <MenuItem key={code} onSelect={(e) => { e.preventDefault(); toggle(code); }} disabled={visible.length === 1 && visible.includes(code)}>
            <span className="w-3">{visible.includes(code) ? '✓' : ''}</span>
            {t(`dashboard.region.${code}`)}
          </MenuItem>
        ))}
      </Menu>
    </div>
  );
}
