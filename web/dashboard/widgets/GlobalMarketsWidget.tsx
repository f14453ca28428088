/** "Global Markets": regions with their exchanges, or all exchanges, with status and local time. */
import { ChevronDown, ChevronRight, Star } from 'lucide-react';
import { useState } from 'react';
import { formatTimeInZone } from '../../foundation/i18n/formatters';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { DASHBOARD_KEYS } from '../../foundation/storage/keys';
import { readString, writeString } from '../../foundation/storage/storage';
import { Button, cx, IconButton } from '../../ui';
import { marketStatus, resolveTimeZone } from '../logic/marketHours';
import type { MarketSession } from '../readers/regions';
import { NUM, useTicker, WidgetEmpty, WidgetLoading } from './common';
import { readVisibleRegions, STATUS_DOT, STATUS_TEXT, statusKey, useStatusLabel } from './MarketStatusBar';
import { useRegions } from './useRegions';

type Mode = 'regions' | 'exchanges';

function localTime(zone: string, now: number): string {
  try {
    return new Intl.DateTimeFormat('en-GB', { timeZone: resolveTimeZone(zone), hour: '2-digit', minute: '2-digit', second: '2-digit', hour12: false }).format(now);
  } catch {
    return formatTimeInZone(now, 'en', 'UTC');
  }
}

function SessionLine({ session, now, indent }: { session: MarketSession; now: number; indent?: boolean }) {
  const statusLabel = useStatusLabel();
  const status = marketStatus(session, now);
  const { label, countdown } = statusLabel(status, now);
  const key = statusKey(status);
  return (
    <div className={cx('flex items-center gap-1.5 py-px text-[11px]', indent ? 'pl-6 pr-2' : 'px-2')}>
      <span className={cx('h-1.5 w-1.5 shrink-0 rounded-full', STATUS_DOT[key])} aria-hidden />
      <span className="w-20 truncate text-zinc-300" title={session.label}>
        {session.label}
      </span>
      <span className={cx(NUM, 'text-[10px] text-subtle')}>{localTime(session.timezone, now)}</span>
      <span className={cx('ml-auto truncate whitespace-nowrap', STATUS_TEXT[key])}>{label}</span>
      <span className={cx(NUM, 'w-20 whitespace-nowrap text-right text-[10px] text-subtle')}>{countdown}</span>
    </div>
  );
}

export function GlobalMarketsWidget() {
  const t = useTranslation();
  const { regions, failed } = useRegions();
  const now = useTicker(1_000);
  const [mode, setMode] = useState<Mode>(() => (readString(DASHBOARD_KEYS.marketsWidgetMode) === 'exchanges' ? 'exchanges' : 'regions'));
  const [expanded, setExpanded] = useState<string | null>(null);
  const [inBar, setInBar] = useState(() => readVisibleRegions(readString(DASHBOARD_KEYS.marketStatusBarRegions)));
  if (regions === null) return <WidgetLoading />;
  if (failed) return <WidgetEmpty>{t('dashboard.markets.unavailable')}</WidgetEmpty>;

  const choose = (next: Mode) => {
    setMode(next);
    writeString(DASHBOARD_KEYS.marketsWidgetMode, next);
  };
  const toggleBar = (code: string) => {
    const next = inBar.includes(code) ? inBar.filter((c) => c !== code) : [...inBar, code];
    if (next.length === 0) return;
    setInBar(next);
    writeString(DASHBOARD_KEYS.marketStatusBarRegions, JSON.stringify(next));
  };

  return (
    <div className="flex h-full flex-col">
      <div className="flex shrink-0 gap-0.5 border-b border-edge/60 px-1">
        {(['regions', 'exchanges'] as const).map((m) => (
          <Button key={m} variant="bare" aria-pressed={mode === m} onClick={() => choose(m)} className={cx('px-2 py-0.5 text-[10px] font-semibold uppercase', mode === m ? 'text-accent' : 'text-muted hover:text-ink')}>
            {t(`dashboard.markets.${m}`)}
          </Button>
        ))}
      </div>
      <div className="flex-1 overflow-auto py-0.5">
        {mode === 'regions'
          ? regions.map((region) => (
              <div key={region.code}>
                <div className="flex items-center">
                  <IconButton
                    icon={expanded === region.code ? ChevronDown : ChevronRight}
                    label={t(`dashboard.region.${region.code}`)}
                    iconClassName="h-3 w-3"
                    className="p-0.5 text-subtle hover:text-ink"
                    onClick={() => setExpanded(expanded === region.code ? null : region.code)}
                  />
                  <div className="min-w-0 flex-1">
                    <SessionLine session={{ ...region, label: t(`dashboard.region.${region.code}`) }} now={now} />
                  </div>
                  <IconButton
                    icon={Star}
                    label={t(inBar.includes(region.code) ? 'dashboard.markets.hideFromBar' : 'dashboard.markets.showInBar')}
                    iconClassName={cx('h-3 w-3', inBar.includes(region.code) && 'fill-accent text-accent')}
                    className="p-0.5 text-subtle hover:text-ink"
                    onClick={() => toggleBar(region.code)}
                  />
                </div>
                {expanded === region.code && region.exchanges.map((ex) => <SessionLine key={ex.code} session={ex} now={now} indent />)}
              </div>
            ))
          : regions.flatMap((region) => region.exchanges).map((ex) => <SessionLine key={ex.code} session={ex} now={now} />)}
      </div>
    </div>
  );
}
