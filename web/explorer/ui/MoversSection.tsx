/** "Top Movers": stocks by country, crypto by tier and forex, each list foldable. */
import { ChevronDown, ChevronRight } from 'lucide-react';
import { useState, type MouseEvent, type ReactNode } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { readString, writeString } from '../../foundation/storage/storage';
import type { AssetRef } from '../../market';
import { Button } from '../../ui';
import type { MoversSource } from '../api';
import type { MoverRow } from '../logic/movers';
import { AssetRow } from './AssetRow';
import { useMoversList } from './useMoversList';

/** Exchange code, English name (fallback) and the region shown beside it. */
export const COUNTRIES: { code: string; nameKey: string; region: string }[] = [
  { code: 'US', nameKey: 'United States', region: 'US' },
  { code: 'XETRA', nameKey: 'Germany', region: 'DE' },
  { code: 'MC', nameKey: 'Spain', region: 'ES' },
  { code: 'LSE', nameKey: 'United Kingdom', region: 'GB' },
  { code: 'PA', nameKey: 'France', region: 'FR' },
  { code: 'SW', nameKey: 'Switzerland', region: 'CH' },
  { code: 'AS', nameKey: 'Netherlands', region: 'NL' },
  { code: 'HK', nameKey: 'Hong Kong', region: 'HK' },
  { code: 'KO', nameKey: 'South Korea', region: 'KR' },
  { code: 'MX', nameKey: 'Mexico', region: 'MX' },
  { code: 'SA', nameKey: 'Brazil', region: 'BR' },
  { code: 'BA', nameKey: 'Argentina', region: 'AR' },
];

function countryName(region: string, fallback: string, lang: string): string {
  try {
    return new Intl.DisplayNames([lang], { type: 'region' }).of(region) ?? fallback;
  } catch {
    return fallback;
  }
}

function readFlags(key: string, fallback: Record<string, boolean>): Record<string, boolean> {
  try {
    const value = JSON.parse(readString(key) ?? 'null') as unknown;
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, boolean>) : fallback;
  } catch {
    return fallback;
  }
}

type RowHandlers = { onOpen: (asset: AssetRef) => void; onMenu: (event: MouseEvent, asset: AssetRef) => void };

function toAsset(row: MoverRow): AssetRef {
  return { symbol: row.symbol, name: row.name, type: row.type, ...(row.currency ? { currency: row.currency } : {}) };
}

function MoverList({ source, storeKey, entryKey, open, delay, handlers }: { source: MoversSource; storeKey: string | null; entryKey: string; open: boolean; delay: number; handlers: RowHandlers }) {
  const t = useTranslation();
  const list = useMoversList(source, storeKey, entryKey, open, delay);
  if (!open) return null;
  const hasRows = list.rows.length > 0;
  let state: ReactNode = null;
  if (list.status === 'loading' && !hasRows)
    state = (
      <div aria-busy className="space-y-1 px-3 py-1">
        {[0, 1, 2].map((i) => (
          <div key={i} className="h-[22px] animate-pulse rounded bg-white/[0.04]" />
        ))}
      </div>
    );
  else if (list.status === 'failed' && !hasRows)
    state = (
      <div role="alert" aria-label={t('explorer.movers')} className="mx-3 my-1 flex items-center justify-between rounded border border-red-500/30 px-2 py-1 text-[11px] text-red-300">
        {t('explorer.moversFailed')}
        <Button variant="link" onClick={list.load}>
          {t('explorer.retry')}
        </Button>
      </div>
    );
  else if (list.status === 'empty' && !hasRows)
    state = (
      <p className="flex items-center justify-between px-3 py-1 text-[11px] text-muted">
        {source.kind === 'forex' ? t('explorer.noData') : t('explorer.noMovers')}
        <Button variant="link" onClick={list.load}>
          {t('explorer.retry')}
        </Button>
      </p>
    );
  return (
    <div>
      {hasRows && list.reloading ? <p className="px-3 text-[10px] text-subtle">{t('explorer.updating')}</p> : null}
      {hasRows && list.status === 'failed' ? (
        <p className="flex items-center gap-2 px-3 text-[10px] text-amber-300">
          {t('explorer.updateFailed')}
          <Button variant="link" onClick={list.load}>
            {t('explorer.retry')}
          </Button>
        </p>
      ) : null}
      {state}
      <div role={list.rows.length > 0 ? 'list' : undefined}>
        {list.rows.map((row) => {
          const asset = toAsset(row);
          return <AssetRow key={row.symbol} testId="explorer-mover-row" asset={asset} price={row.price} changePercent={row.percent} indent={1} onClick={() => handlers.onOpen(asset)} onContextMenu={(e) => handlers.onMenu(e, asset)} />;
        })}
      </div>
    </div>
  );
}

function Fold({ label, open, onToggle, badge, depth = 0, children }: { label: ReactNode; open: boolean; onToggle: () => void; badge?: string; depth?: number; children?: ReactNode }) {
  return (
    <div>
      <Button variant="bare" aria-expanded={open} onClick={onToggle} className="flex h-[26px] w-full items-center gap-1.5 pr-3 text-left text-[11px] text-ink hover:bg-white/[0.04]" style={{ paddingLeft: 8 + depth * 12 }}>
        {open ? <ChevronDown className="h-3 w-3 text-muted" aria-hidden /> : <ChevronRight className="h-3 w-3 text-muted" aria-hidden />}
        <span className="flex-1 truncate">{label}</span>
        {badge ? <span className="rounded-sm bg-white/[0.06] px-1 font-mono text-[9px] text-subtle">{badge}</span> : null}
      </Button>
      {open ? children : null}
    </div>
  );
}

export function MoversSection({ handlers, lang }: { handlers: RowHandlers; lang: string }) {
  const t = useTranslation();
  const [stocksOpen, setStocksOpen] = useState(readString('vask:stock-movers-expanded') !== '0');
  const [cryptoOpen, setCryptoOpen] = useState(readString('vask:crypto-movers-expanded') !== '0');
  const [forexOpen, setForexOpen] = useState(false);
  const [countries, setCountries] = useState(() => readFlags('vask:stock-movers-countries-v1', { US: true }));
  const [tiers, setTiers] = useState(() => readFlags('vask:crypto-movers-tiers-v1', { liquid: true }));

  const flip = (key: string, value: boolean, set: (v: boolean) => void) => {
    set(value);
    writeString(key, value ? '1' : '0');
  };
  const flipIn = (key: string, map: Record<string, boolean>, id: string, set: (m: Record<string, boolean>) => void) => {
    const next = { ...map, [id]: !map[id] };
    set(next);
    writeString(key, JSON.stringify(next));
  };
  const unfolded = COUNTRIES.filter((c) => countries[c.code]);

  return (
    <section data-testid="explorer-movers" className="pb-2">
      <h3 className="px-3 pb-1 pt-2 text-[10px] font-semibold uppercase tracking-wider text-subtle">{t('explorer.topMovers')}</h3>
      <Fold label={t('explorer.stocks')} badge="33K" open={stocksOpen} onToggle={() => flip('vask:stock-movers-expanded', !stocksOpen, setStocksOpen)}>
        {COUNTRIES.map((c) => (
          <Fold
            key={c.code}
            depth={1}
            label={
              <span className="flex items-center gap-1.5">
                <span aria-hidden className="w-[18px] rounded-sm bg-white/[0.06] text-center font-mono text-[8px] text-subtle">{c.region}</span>
                {countryName(c.region, c.nameKey, lang)}
              </span>
            }
            open={!!countries[c.code]}
            onToggle={() => flipIn('vask:stock-movers-countries-v1', countries, c.code, setCountries)}
          >
            <MoverList source={{ kind: 'stocks', exchange: c.code }} storeKey="vask:stock-movers-data-v1" entryKey={c.code} open={!!countries[c.code]} delay={250 + 280 * Math.max(0, unfolded.indexOf(c))} handlers={handlers} />
          </Fold>
        ))}
      </Fold>
      <Fold label={t('explorer.crypto')} badge="24K" open={cryptoOpen} onToggle={() => flip('vask:crypto-movers-expanded', !cryptoOpen, setCryptoOpen)}>
        {(['liquid', 'speculative'] as const).map((tier, i) => (
          <Fold key={tier} depth={1} label={t(`explorer.${tier}`)} badge={tier === 'speculative' ? t('explorer.thin') : undefined} open={!!tiers[tier]} onToggle={() => flipIn('vask:crypto-movers-tiers-v1', tiers, tier, setTiers)}>
            <MoverList source={{ kind: 'crypto', tier }} storeKey="vask:crypto-movers-data-v1" entryKey={tier} open={!!tiers[tier]} delay={250 + 280 * i} handlers={handlers} />
          </Fold>
        ))}
      </Fold>
      <Fold label={t('explorer.forex')} badge="50K" open={forexOpen} onToggle={() => setForexOpen(!forexOpen)}>
        <MoverList source={{ kind: 'forex' }} storeKey={null} entryKey="forex" open={forexOpen} delay={0} handlers={handlers} />
      </Fold>
    </section>
  );
}

