/**
 * The derivatives and ownership sections of a US stock: options chain, options monitor (OMON),
 * options flow with dark pool and gamma, one filer's 13F holdings, and earnings-call transcripts.
 * Each loads and fails on its own; the lazy ones wait until scrolled near.
 */
import { useVirtualizer } from '@tanstack/react-virtual';
import { useMemo, useRef, useState, type ReactNode } from 'react';
import { apiClient } from '../../foundation/api/apiClient';
import { useAnnouncementStore } from '../../foundation/appConfig/announcementStore';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { openExternalUrl } from '../../foundation/shell/openExternal';
import { Button } from '../../ui';
import { bundleCache, optionsPaths } from '../data/optionsData';
import { FILING_ARCHIVE_ORIGIN } from '../logic/archiveOrigin';
import { secFilingLink } from '../logic/links';
import {
  chainTables,
  holdingsFor,
  premiumSplit,
  putCallRatio,
  readHoldings13F,
  readOptionChain,
  readOptionMonitor,
  readOptionsBundle,
  readSearch13F,
  search13FAmount,
  readTranscripts,
  readTranscriptText,
  sweepCount,
  type BundlePart,
  type MonitorRow,
  type OptionChain,
  type OptionContract,
  type Search13FResult,
  type Transcript,
} from '../logic/optionsReaders';
import { MISSING, compact, formatFixed, shortDate } from '../ui/format';
import { Section, Stat } from '../ui/Section';
import { useNearView } from '../ui/useNearView';
import { useReply } from '../ui/useReply';
import type { SectionId } from '../logic/layoutPlan';
import type { SectionCommon } from './common';

const get = (path: string) => apiClient.get(path);
const LAZY_MARGIN_PX = 120;
const BUNDLE_MARGIN_PX = 200;

function Unavailable({ label, onRetry }: { label: string; onRetry?: () => void }) {
  const t = useTranslation();
  return (
    <div className="flex items-center gap-2 text-xs text-muted" role="status">
      <span>{t('asset.unavailable', { label })}</span>
      {onRetry && (
        <Button variant="link" onClick={onRetry}>
          {t('asset.retry')}
        </Button>
      )}
    </div>
  );
}

const Muted = ({ children }: { children: ReactNode }) => <p className="text-xs text-muted">{children}</p>;

function ExpirationSelect({ label, expirations, value, onChange }: { label: string; expirations: string[]; value: string | undefined; onChange: (value: string) => void }) {
  if (expirations.length === 0) return null;
  return (
    <select aria-label={label} className="rounded border border-edge bg-canvas px-1 py-px text-[11px] text-ink" value={value ?? expirations[0]} onChange={(e) => onChange(e.target.value)}>
      {expirations.map((d) => (
        <option key={d} value={d}>
          {d}
        </option>
      ))}
    </select>
  );
}

const dollars = (value: number | undefined, lang: string) => (value === undefined ? MISSING : `$${compact(value, lang)}`);

// ---- options chain -------------------------------------------------------------------------

type ChainReply = OptionChain | 'unavailable';
const readChainReply = (reply: unknown): ChainReply | null => readOptionChain(reply) ?? ((reply as { unavailable?: unknown } | null)?.unavailable === true ? 'unavailable' : null);

function ChainTable({ title, contracts, lang }: { title: string; contracts: OptionContract[]; lang: string }) {
  const cell = (value: number | undefined, digits = 2) => (value === undefined ? '—' : formatFixed(value, lang, digits));
  return (
    <table className="w-full text-[11px]" aria-label={title}>
      <caption className="text-left text-[10px] uppercase tracking-wide text-subtle">{title}</caption>
      <thead className="text-muted">
        <tr>
          <th className="text-left font-normal">Strike</th>
          <th className="text-right font-normal">Bid</th>
          <th className="text-right font-normal">Ask</th>
          <th className="text-right font-normal">OI</th>
        </tr>
      </thead>
      <tbody className="font-mono tabular-nums text-ink">
        {contracts.map((c, i) => (
          <tr key={`${c.strike}-${i}`}>
            <td>{cell(c.strike)}</td>
            <td className="text-right">{cell(c.bid)}</td>
            <td className="text-right">{cell(c.ask)}</td>
            <td className="text-right">{c.openInterest === undefined ? '—' : compact(c.openInterest, lang)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function OptionsChainSection({ common }: { common: SectionCommon }) {
  const lang = useLocaleStore((s) => s.locale);
  const anchor = useRef<HTMLDivElement>(null);
  const near = useNearView(anchor, LAZY_MARGIN_PX);
  const [expiration, setExpiration] = useState<string | undefined>();
  const { state, retry } = useReply(near ? optionsPaths.chain(common.symbol, expiration) : null, get, readChainReply);
  const chain = state.status === 'loaded' && state.data !== 'unavailable' ? state.data : null;
  const selected = expiration ?? chain?.expirations[0];
  // The chain is read once per reply; choosing among its tables never reads it again.
  const tables = useMemo(() => (chain ? chainTables(chain, selected) : null), [chain, selected]);
  if (state.status === 'loaded' && state.data === 'unavailable') return null;
  const ratio = chain ? putCallRatio(chain.totalCallVolume, chain.totalPutVolume) : undefined;
  const hasVolume = chain && ((chain.totalCallVolume ?? 0) > 0 || (chain.totalPutVolume ?? 0) > 0);
  return (
    <div ref={anchor} data-testid="options-chain">
      <Section symbol={common.symbol} anchor="options" title="Options Chain" hasData={state.status !== 'error'} error={state.status === 'error'} onRetry={retry}>
        {!chain || !tables ? (
          <Muted>Loading chain…</Muted>
        ) : (
          <div className="space-y-2">
            <div className="flex items-center gap-3 text-xs">
              <span className="text-muted">
                Spot <span className="font-mono text-ink">${chain.underlyingPrice === undefined ? MISSING : formatFixed(chain.underlyingPrice, lang, 2)}</span>
              </span>
              <ExpirationSelect label="Expiration" expirations={chain.expirations} value={selected} onChange={setExpiration} />
            </div>
            <div className="grid grid-cols-2 gap-3">
              <ChainTable title="Calls" contracts={tables.calls} lang={lang} />
              <ChainTable title="Puts" contracts={tables.puts} lang={lang} />
            </div>
            {hasVolume && (
              <p className="font-mono text-[11px] text-muted" data-testid="chain-footer">
                Vol C/P {compact(chain.totalCallVolume, lang)} / {compact(chain.totalPutVolume, lang)}
                {ratio !== undefined && <span className="ml-3">P/C {formatFixed(ratio, lang, 2)}</span>}
              </p>
            )}
          </div>
        )}
      </Section>
    </div>
  );
}

// ---- options monitor -----------------------------------------------------------------------

const ROW_PX = 20;
const WINDOW_PX = 240;

/** One side of the monitor; only the rows in view (and a few around) are in the page. */
export function MonitorTable({ title, rows, atmStrike, lang }: { title: string; rows: MonitorRow[]; atmStrike?: number; lang: string }) {
  const scroller = useRef<HTMLDivElement>(null);
  // eslint-disable-next-line react-hooks/incompatible-library -- the project builds without the React compiler
  const virtualizer = useVirtualizer({ count: rows.length, getScrollElement: () => scroller.current, estimateSize: () => ROW_PX, overscan: 6, initialRect: { width: 300, height: WINDOW_PX } });
  const cell = (value: number | undefined, digits = 2) => (value === undefined ? '—' : formatFixed(value, lang, digits));
  const columns = 'grid grid-cols-[1.1fr_1fr_1fr_1fr_1fr] gap-1';
  return (
    <div role="table" aria-label={title} className="text-[11px]">
      <div className="text-[10px] uppercase tracking-wide text-subtle">{title}</div>
      <div role="row" className={`${columns} text-muted`}>
        {['K', 'Bid', 'Ask', 'Vol', 'OI'].map((h, i) => (
          <span role="columnheader" key={h} className={i ? 'text-right' : ''}>
            {h}
          </span>
        ))}
      </div>
      {/* The row group scrolls and takes keyboard focus, so the windowed rows scroll from the keyboard too. */}
      <div ref={scroller} role="rowgroup" tabIndex={0} className="overflow-y-auto focus:outline-none focus-visible:ring-1 focus-visible:ring-accent/60" style={{ maxHeight: WINDOW_PX }} data-testid="omon-window">
        <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
          {virtualizer.getVirtualItems().map((item) => {
            const row = rows[item.index]!;
            return (
              <div
                role="row"
                key={item.key}
                data-testid="omon-row"
                className={`${columns} absolute inset-x-0 font-mono tabular-nums ${row.strike === atmStrike ? 'bg-white/5 text-ink' : 'text-ink/90'}`}
                style={{ height: ROW_PX, transform: `translateY(${item.start}px)` }}
              >
                <span role="cell">{cell(row.strike)}</span>
                <span role="cell" className="text-right">{cell(row.bid)}</span>
                <span role="cell" className="text-right">{cell(row.ask)}</span>
                <span role="cell" className="text-right">{row.volume === undefined ? '—' : compact(row.volume, lang)}</span>
                <span role="cell" className="text-right">{row.openInterest === undefined ? '—' : compact(row.openInterest, lang)}</span>
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}

export function OptionsMonitorSection({ common }: { common: SectionCommon }) {
  const lang = useLocaleStore((s) => s.locale);
  const [expiration, setExpiration] = useState<string | undefined>();
  const { state } = useReply(optionsPaths.monitor(common.symbol, expiration), get, readOptionMonitor);
  const monitor = state.status === 'loaded' ? state.data : null;
  return (
    <div data-testid="options-omon">
      <Section symbol={common.symbol} anchor="omon" title={`Options OMON — ${common.symbol}`} hasData={state.status !== 'idle' && state.status !== 'loading'} loading={state.status === 'loading'}>
        {state.status === 'error' ? (
          <Muted>Options chain is unavailable right now.</Muted>
        ) : monitor?.unavailable ? (
          <Muted>Options chain unavailable on current data plan.</Muted>
        ) : monitor ? (
          <div className="space-y-2">
            <div className="flex flex-wrap items-center gap-3 text-xs text-muted">
              <ExpirationSelect label="Expiration" expirations={monitor.expirations} value={expiration ?? monitor.expiration} onChange={setExpiration} />
              <span>
                Spot <span className="font-mono text-ink">{monitor.underlyingPrice === undefined ? MISSING : formatFixed(monitor.underlyingPrice, lang, 2)}</span>
              </span>
              <span>
                ATM <span className="font-mono text-ink">{monitor.atmStrike === undefined ? MISSING : formatFixed(monitor.atmStrike, lang, 2)}</span>
              </span>
            </div>
            <div className="grid grid-cols-2 gap-3">
              <MonitorTable title="Calls" rows={monitor.calls} atmStrike={monitor.atmStrike} lang={lang} />
              <MonitorTable title="Puts" rows={monitor.puts} atmStrike={monitor.atmStrike} lang={lang} />
            </div>
          </div>
        ) : null}
      </Section>
    </div>
  );
}

// ---- options flow, dark pool and gamma ------------------------------------------------------

const FLOW_ROWS = 12;
const PRINT_ROWS = 12;
const PAIN_ROWS = 6;

function Part<T>({ title, label, part, meta, children }: { title: string; label: string; part: BundlePart<T>; meta?: (data: T) => ReactNode; children: (data: T) => ReactNode }) {
  return (
    <div className="space-y-1">
      <div className="flex items-baseline gap-2">
        <h4 className="text-[10px] uppercase tracking-wide text-subtle">{title}</h4>
        {part.available && meta && <span className="text-[10px] text-muted">{meta(part.data)}</span>}
      </div>
      {part.available ? children(part.data) : <Unavailable label={label} />}
    </div>
  );
}

const loadBundle = (path: string) => bundleCache.get(path, () => apiClient.get(path));

export function OptionsFlowSection({ common }: { common: SectionCommon }) {
  const enabled = useAnnouncementStore((s) => s.optionsFlowEnabled);
  const lang = useLocaleStore((s) => s.locale);
  const anchor = useRef<HTMLDivElement>(null);
  const near = useNearView(anchor, BUNDLE_MARGIN_PX, enabled);
  const { state, retry } = useReply(enabled && near ? optionsPaths.bundle(common.symbol) : null, loadBundle, readOptionsBundle);
  if (!enabled) return null;
  const bundle = state.status === 'loaded' ? state.data : null;
  const num = (value: number | undefined, digits = 2) => (value === undefined ? MISSING : formatFixed(value, lang, digits));
  const cells = (values: ReactNode[]) => values.map((v, i) => <td key={i} className={i ? 'text-right' : ''}>{v}</td>);
  return (
    <div ref={anchor} data-testid="options-flow">
      <Section symbol={common.symbol} anchor="options-flow" title="Options & Dark Pool" hasData>
        {state.status === 'idle' ? (
          <Muted>Scroll to load options flow, dark pool &amp; gamma data.</Muted>
        ) : state.status === 'error' ? (
          <Unavailable label="Options & dark pool data" onRetry={retry} />
        ) : !bundle ? (
          <div className="space-y-1.5" aria-busy="true">
            <div className="vask-shimmer h-3 w-3/4 rounded bg-white/5" />
            <div className="vask-shimmer h-3 w-1/2 rounded bg-white/5" />
          </div>
        ) : (
          <div className="space-y-3 text-[11px]">
            <Part title="Options Flow" label="Options flow" part={bundle.flow} meta={(rows) => `${sweepCount(rows.slice(0, FLOW_ROWS))} sweeps`}>
              {(rows) =>
                rows.length === 0 ? (
                  <Muted>No unusual options flow for this ticker.</Muted>
                ) : (
                  <table className="w-full font-mono tabular-nums" data-testid="flow-rows">
                    <thead className="text-muted">
                      <tr>{cells(['Side', 'Strike', 'Expiry', 'Premium', 'Size', 'Type'])}</tr>
                    </thead>
                    <tbody>
                      {rows.slice(0, FLOW_ROWS).map((r, i) => (
                        <tr key={i} className={r.side === 'call' ? 'text-emerald-400' : r.side === 'put' ? 'text-red-400' : 'text-muted'}>
                          {cells([r.side, num(r.strike), r.expiry ?? MISSING, dollars(r.premium, lang), r.size === undefined ? MISSING : compact(r.size, lang), r.tag ?? ''])}
                        </tr>
                      ))}
                    </tbody>
                  </table>
                )
              }
            </Part>
            <Part title="Options Volume / Put-Call" label="Options volume" part={bundle.optionsVolume} meta={(v) => v.date}>
              {(v) => {
                const split = v.callPremiumShare === undefined ? null : premiumSplit(v.callPremiumShare);
                return (
                  <div className="space-y-1">
                    {split && (
                      <>
                        <div className="flex justify-between text-muted">
                          <span>Call premium {split.call}%</span>
                          <span>Put premium {split.put}%</span>
                        </div>
                        <div className="flex h-1.5 overflow-hidden rounded-full bg-red-500/70">
                          <span className="bg-emerald-500" style={{ width: `${split.call}%` }} />
                        </div>
                      </>
                    )}
                    <dl className="grid grid-cols-2 gap-x-4">
                      <Stat label="Call volume">{compact(v.callVolume, lang)}</Stat>
                      <Stat label="Put volume">{compact(v.putVolume, lang)}</Stat>
                      <Stat label="Call premium">{dollars(v.callPremium, lang)}</Stat>
                      <Stat label="Put premium">{dollars(v.putPremium, lang)}</Stat>
                      <Stat label="Call OI">{compact(v.callOpenInterest, lang)}</Stat>
                      <Stat label="Put OI">{compact(v.putOpenInterest, lang)}</Stat>
                      <Stat label="Avg 30d call vol">{compact(v.avgCallVolume30d, lang)}</Stat>
                      <Stat label="Avg 30d put vol">{compact(v.avgPutVolume30d, lang)}</Stat>
                      <Stat label="Put/Call ratio" className={v.putCallRatio === undefined ? '' : v.putCallRatio > 1 ? '[&_dd]:text-red-400' : '[&_dd]:text-emerald-400'}>
                        {num(v.putCallRatio)}
                      </Stat>
                    </dl>
                  </div>
                );
              }}
            </Part>
            <Part title="Dark Pool Prints" label="Dark pool prints" part={bundle.darkpool} meta={(prints) => `${Math.min(prints.length, PRINT_ROWS)} prints`}>
              {(prints) =>
                prints.length === 0 ? (
                  <Muted>No off-exchange prints for this ticker.</Muted>
                ) : (
                  <table className="w-full font-mono tabular-nums text-ink">
                    <thead className="text-muted">
                      <tr>{cells(['Time', 'Size', 'Price', 'Value', 'Venue'])}</tr>
                    </thead>
                    <tbody>
                      {prints.slice(0, PRINT_ROWS).map((p, i) => (
                        <tr key={i}>{cells([p.executedAt ? new Date(p.executedAt).toLocaleTimeString(lang, { hour: '2-digit', minute: '2-digit' }) : MISSING, p.size === undefined ? MISSING : compact(p.size, lang), num(p.price), dollars(p.notional, lang), p.venue ?? MISSING])}</tr>
                      ))}
                    </tbody>
                  </table>
                )
              }
            </Part>
            <Part title="GEX / Max Pain" label="Gamma exposure" part={bundle.gex}>
              {(g) => (
                <div className="space-y-1">
                  <div className="flex items-center gap-2">
                    <span className="text-muted">Dealer gamma regime</span>
                    <span className={`rounded px-1.5 text-[10px] font-semibold ${g.regime === 'long' ? 'bg-emerald-500/15 text-emerald-300' : g.regime === 'short' ? 'bg-red-500/15 text-red-300' : 'text-muted'}`}>
                      {g.regime === 'unknown' ? MISSING : `${g.regime} gamma`}
                    </span>
                  </div>
                  <dl className="grid grid-cols-2 gap-x-4">
                    <Stat label="Net gamma">{compact(g.netGamma, lang)}</Stat>
                    <Stat label="Call gamma">{compact(g.callGamma, lang)}</Stat>
                    <Stat label="Put gamma">{compact(g.putGamma, lang)}</Stat>
                    <Stat label="Call delta">{compact(g.callDelta, lang)}</Stat>
                    <Stat label="Put delta">{compact(g.putDelta, lang)}</Stat>
                  </dl>
                </div>
              )}
            </Part>
            <Part title="Max Pain" label="Max pain" part={bundle.maxPain}>
              {(rows) =>
                rows.length === 0 ? (
                  <Muted>No max-pain data.</Muted>
                ) : (
                  <table className="w-full font-mono tabular-nums text-ink">
                    <thead className="text-muted">
                      <tr>{cells(['Expiry', 'Max Pain', 'Close'])}</tr>
                    </thead>
                    <tbody>
                      {rows.slice(0, PAIN_ROWS).map((r, i) => (
                        <tr key={i}>{cells([r.expiry ?? MISSING, num(r.maxPain), num(r.close)])}</tr>
                      ))}
                    </tbody>
                  </table>
                )
              }
            </Part>
          </div>
        )}
      </Section>
    </div>
  );
}

// ---- 13F holdings --------------------------------------------------------------------------

export function HoldersSection({ common }: { common: SectionCommon }) {
  const lang = useLocaleStore((s) => s.locale);
  const anchor = useRef<HTMLDivElement>(null);
  const near = useNearView(anchor, LAZY_MARGIN_PX);
  const { state, retry } = useReply(near ? optionsPaths.holdings() : null, get, readHoldings13F);
  const filing = state.status === 'loaded' ? state.data : null;
  const shown = filing ? holdingsFor(common.symbol, filing) : null;
  const link = filing ? secFilingLink(filing.filingUrl, filing.accessionNo, FILING_ARCHIVE_ORIGIN) : null;
  const subtitle = filing ? `${filing.filerName ?? 'Institutional'}${filing.reportDate ? ` · ${shortDate(filing.reportDate, lang)}` : ''}` : undefined;
  return (
    <div ref={anchor} data-testid="holders-13f">
      <Section symbol={common.symbol} anchor="holders" title="13F holdings" subtitle={subtitle} hasData={state.status !== 'error'} error={state.status === 'error'} onRetry={retry}>
        {!filing || !shown ? (
          <Muted>Loading 13F…</Muted>
        ) : (
          <div className="space-y-1 text-[11px]">
            {shown.holdings.length > 0 ? (
              <table className="w-full">
                <thead className="text-muted">
                  <tr>
                    <th className="text-left font-normal">Issuer</th>
                    <th className="text-right font-normal">Value</th>
                    <th className="text-right font-normal">Shares</th>
                  </tr>
                </thead>
                <tbody className="font-mono tabular-nums text-ink">
                  {shown.holdings.map((h, i) => (
                    <tr key={`${h.cusip ?? h.issuer}-${i}`}>
                      <td className="truncate font-sans">{h.issuer}</td>
                      <td className="text-right">{dollars(h.valueUsd, lang)}</td>
                      <td className="text-right">{compact(h.shares, lang)}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            ) : (
              <Muted>Not in Berkshire’s latest 13F top holdings.</Muted>
            )}
            {link && (shown.own || shown.holdings.length === 0) && (
              <Button variant="link" className="text-xs" onClick={() => void openExternalUrl(link)}>
                {shown.own ? 'Full 13F on SEC EDGAR →' : 'View filing'}
              </Button>
            )}
          </div>
        )}
      </Section>
    </div>
  );
}

// ---- 13F search ----------------------------------------------------------------------------

type SearchState = { status: 'idle' } | { status: 'running' } | { status: 'done'; results: Search13FResult[]; note?: string } | { status: 'error' };

export function Search13FSection({ common }: { common: SectionCommon }) {
  const lang = useLocaleStore((s) => s.locale);
  const [query, setQuery] = useState('');
  const [search, setSearch] = useState<SearchState>({ status: 'idle' });
  const asked = useRef(0);
  const run = () => {
    const q = query.trim();
    if (q === '' || search.status === 'running') return;
    const ask = ++asked.current;
    setSearch({ status: 'running' });
    apiClient.get(optionsPaths.search13f(q.slice(0, 40))).then(
      (reply) => {
        if (ask !== asked.current) return;
        const read = readSearch13F(reply);
        setSearch(read ? { status: 'done', ...read } : { status: 'error' });
      },
      () => {
        if (ask === asked.current) setSearch({ status: 'error' });
      },
    );
  };
  return (
    <div data-testid="search-13f">
      <Section symbol={common.symbol} title="13F Search" hasData>
        <div className="space-y-1.5 text-[11px]">
          <form
            className="flex gap-2"
            onSubmit={(e) => {
              e.preventDefault();
              run();
            }}
          >
            <input aria-label="13F search" placeholder="AAPL" maxLength={40} value={query} onChange={(e) => setQuery(e.target.value)} className="min-w-0 flex-1 rounded border border-edge bg-canvas px-1.5 py-0.5 text-ink" />
            <Button type="submit" size="sm" disabled={search.status === 'running'}>
              {search.status === 'running' ? '…' : 'Search'}
            </Button>
          </form>
          {search.status === 'error' && <Muted>13F search is unavailable right now.</Muted>}
          {search.status === 'done' && (
            <>
              <ul data-testid="search-13f-results">
                {search.results.map((r, i) => (
                  <li key={i} className="flex justify-between gap-2">
                    <span className="truncate text-ink">{r.name}</span>
                    <span className="font-mono tabular-nums text-muted">{search13FAmount(r, lang)}</span>
                  </li>
                ))}
              </ul>
              {search.note && <Muted>{search.note}</Muted>}
            </>
          )}
        </div>
      </Section>
    </div>
  );
}

// ---- transcripts ---------------------------------------------------------------------------

function TranscriptText({ symbol, transcript }: { symbol: string; transcript: Transcript }) {
  const { state, retry } = useReply(optionsPaths.transcript(symbol, transcript.year, transcript.quarter), get, (reply) => readTranscriptText(reply, transcript.year, transcript.quarter));
  if (state.status === 'error') return <Unavailable label="Transcript" onRetry={retry} />;
  if (state.status !== 'loaded') return <Muted>Loading…</Muted>;
  return <pre className="max-h-72 overflow-y-auto whitespace-pre-wrap rounded bg-canvas/70 p-2 font-sans text-[11px] text-ink">{state.data}</pre>;
}

export function TranscriptsSection({ common }: { common: SectionCommon }) {
  const t = useTranslation();
  const { state, retry } = useReply(optionsPaths.transcripts(common.symbol), get, readTranscripts);
  const [open, setOpen] = useState<string | null>(null);
  const list = state.status === 'loaded' ? state.data : null;
  return (
    <div data-testid="transcripts">
      <Section symbol={common.symbol} anchor="transcripts" title="Earnings Call Transcripts" hasData={state.status !== 'idle' && state.status !== 'loading'} loading={state.status === 'loading'}>
        {state.status === 'error' ? (
          <div className="flex items-center gap-2">
            <Muted>Transcripts are unavailable right now.</Muted>
            <Button variant="link" className="text-xs" onClick={retry}>
              {t('asset.retry')}
            </Button>
          </div>
        ) : list ? (
          <div className="space-y-1.5 text-[11px]">
            {list.note && <Muted>{list.note}</Muted>}
            {list.transcripts.length === 0 && <Muted>No transcripts yet for this symbol.</Muted>}
            {list.transcripts.map((tr) => {
              const key = `${tr.year}-Q${tr.quarter}`;
              return (
                <div key={key}>
                  <button type="button" className="w-full text-left hover:bg-white/5" aria-expanded={open === key} onClick={() => setOpen(open === key ? null : key)}>
                    <span className="font-semibold text-ink">
                      {tr.year} Q{tr.quarter}
                    </span>
                    {tr.date && <span className="ml-2 text-muted">{tr.date}</span>}
                    {tr.excerpt && <span className="line-clamp-3 block text-muted">{tr.excerpt}</span>}
                  </button>
                  {open === key && <TranscriptText symbol={common.symbol} transcript={tr} />}
                </div>
              );
            })}
          </div>
        ) : null}
      </Section>
    </div>
  );
}

/** The section of a slot of the company column that this file owns, else null. */
export function optionsSection(id: SectionId, common: SectionCommon): ReactNode {
  switch (id) {
    case 'optionsChain':
      return <OptionsChainSection key={id} common={common} />;
    case 'omon':
      return <OptionsMonitorSection key={id} common={common} />;
    case 'optionsFlow':
      return <OptionsFlowSection key={id} common={common} />;
    case 'holders':
      return <HoldersSection key={id} common={common} />;
    case 'search13f':
      return <Search13FSection key={id} common={common} />;
    case 'transcripts':
      return <TranscriptsSection key={id} common={common} />;
    default:
      return null;
  }
}
