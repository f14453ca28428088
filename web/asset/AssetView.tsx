/**
 * One asset in a dock panel: header with the live quote, the own chart, the sections of its type
 * in a width-dependent column layout, notes and news. Loads on open, refreshes on a cadence tied
 * to its market while shown, and hands analyses to the assistant.
 */
import { useCallback, useEffect, useMemo, useRef, type ReactNode } from 'react';
import { useStore } from 'zustand';
import { onPageEvent } from '../foundation/events/pageEvents';
import { useTranslation } from '../foundation/i18n/useTranslation';
import type { PanelContentProps } from '../foundation/panels/panelProps';
import { readAssetRef, type AssetRef } from '../market';
import { ErrorState, Spinner } from '../ui';
import { createPanelDataStore } from './data/assetDataWiring';
import { marketRegions } from './data/marketRegions';
import type { SectionKey } from './data/sections';
import { priceDecimals } from './logic/decimals';
import { chartHeight, layoutPlan, widthClass, type SectionId } from './logic/layoutPlan';
import { analysisPrompt, type AnalysisKind } from './logic/prompts';
import { refreshPeriodMs } from './logic/refreshPeriod';
import { NotesSection } from './notes/NotesSection';
import { CoinData, CryptoMarket, CryptoStrip, OrderBookSection, TradesSection } from './sections/CryptoSections';
import { CommodityStatistics, RelatedCommodities, Seasonality } from './sections/CommoditySections';
import { Converter, ForexInfo, ForexSessions } from './sections/ForexSections';
import { Performance, Technicals, TradingData } from './sections/MarketSections';
import { NewsSection } from './sections/NewsSection';
import { AnalystRatings, CompanyProfile, KeyStatistics, PoliticianTrades, SecFilings } from './sections/StockSections';
import { optionsSection } from './sections/OptionsSections';
import { EarningsSection } from './sections/EarningsSection';
import { CompanyDossier } from './sections/CompanyDossier';
import { Dividends, MarginsLine, ReportedFacts, ReportedPeriods } from './sections/ReportedFactsSections';
import { StructureSection } from './sections/StructureSection';
import type { SectionCommon } from './sections/common';
import { AssetChart } from './ui/AssetChart';
import { AssetHeader } from './ui/AssetHeader';
import { sectionAnchor } from './ui/Section';
import { askAssistant } from './ui/runAnalysis';
import { useElementWidth, usePanelShown } from './ui/usePanelVisibility';

const HOLD_DELAY_MS = 350;
const HOLD_LIMIT_MS = 15_000;

export default function AssetPanelContent({ params }: PanelContentProps) {
  const asset = readAssetRef(params.asset);
  if (!asset) return null;
  const listPrice = typeof (params.asset as { price?: unknown }).price === 'number' ? ((params.asset as { price: number }).price) : undefined;
  const activeSection = typeof params.activeSection === 'string' ? params.activeSection : undefined;
  return <AssetView key={`${asset.type}-${asset.symbol}`} asset={asset} listPrice={listPrice} activeSection={activeSection} />;
}

function AssetView({ asset, listPrice, activeSection }: { asset: AssetRef; listPrice: number | undefined; activeSection: string | undefined }) {
  const t = useTranslation();
  const store = useMemo(() => createPanelDataStore(asset, listPrice), [asset, listPrice]);
  const state = useStore(store);
  const root = useRef<HTMLDivElement>(null);
  const scroller = useRef<HTMLDivElement>(null);
  const shown = usePanelShown(root);
  const width = widthClass(useElementWidth(scroller) || 1024);

  useEffect(() => {
    void store.getState().load();
    return () => store.getState().dispose();
  }, [store]);

  // Refresh on the market's cadence while shown; coming back into view refreshes stale data.
  useEffect(() => {
    if (!shown) return;
    store.getState().refreshIfStale();
    let timer: ReturnType<typeof setInterval> | null = null;
    let cancelled = false;
    void marketRegions().then((regions) => {
      if (cancelled) return;
      const period = refreshPeriodMs(asset.type, asset.symbol, new Date(), regions);
      timer = setInterval(() => store.getState().refreshDue(period), period);
    });
    return () => {
      cancelled = true;
      if (timer) clearInterval(timer);
    };
  }, [shown, store, asset.type, asset.symbol]);

  useSectionFocus(asset.symbol, scroller, activeSection);

  const analyze = useCallback(
    (kind: AnalysisKind) => void askAssistant(asset, `${t(`asset.ai.kinds.${kind}`)} - ${asset.symbol}`, analysisPrompt(kind, asset.symbol, asset.type)),
    [asset, t],
  );
  const ask = useCallback((label: string, prompt: string) => void askAssistant(asset, label, prompt), [asset]);

  const quote = state.quote;
  const price = quote?.price ?? 0;
  const decimals = priceDecimals(asset.type, price, quote?.currency);
  const common: SectionCommon = { symbol: asset.symbol, decimals, loading: state.status === 'loading', analyze };
  const flags = (key: SectionKey) => ({
    loading: state.sections[key]?.loading ?? false,
    error: state.sections[key]?.error ?? false,
    onRetry: () => void store.getState().retrySection(key),
  });
  const plan = layoutPlan(asset.type, asset.symbol, width);
  const nothingShown = !quote && state.bars.length === 0;

  if (state.status === 'error' && nothingShown) {
    return (
      <div ref={root} className="flex h-full items-center justify-center bg-canvas" data-testid="asset-error" data-asset-type={asset.type} data-symbol={asset.symbol}>
        <ErrorState title={state.error ?? t('asset.noLiveData', { symbol: asset.symbol })} retryLabel={t('asset.retry')} onRetry={() => void store.getState().load()} />
      </div>
    );
  }

  const data = state.data;
  const render = (id: SectionId): ReactNode => {
    switch (id) {
      case 'tradingData':
        return <TradingData key={id} common={common} quote={quote} type={asset.type} forexQuote={data.forexQuote} />;
      case 'forexInfo':
        return <ForexInfo key={id} common={common} quote={data.forexQuote} />;
      case 'forexSessions':
        return <ForexSessions key={id} common={common} status={data.sessionStatus} />;
      case 'converter':
        return <Converter key={id} common={common} rate={price} />;
      case 'structure':
        return <StructureSection key={id} common={common} structure={data.marketStructure} bars={state.bars} price={price} {...flags('marketStructure')} />;
      case 'technicals':
        return <Technicals key={id} common={common} summary={data.technical} price={price} {...flags('technical')} />;
      case 'performance':
        return <Performance key={id} common={common} bars={state.bars} price={price} />;
      case 'cryptoMarket':
        return <CryptoMarket key={id} common={common} sentiment={data.cryptoSentiment} />;
      case 'marketData':
        return <CoinData key={id} common={common} data={data.marketData} price={price} loading={flags('marketData').loading} />;
      case 'commodityStats':
        return <CommodityStatistics key={id} common={common} data={data.commodity} price={price} {...flags('commodity')} />;
      case 'seasonality':
        return <Seasonality key={id} common={common} data={data.commodity} {...flags('commodity')} />;
      case 'related':
        return (
          <RelatedCommodities
            key={id}
            common={common}
            data={data.commodity}
            {...flags('commodity')}
            onOpen={(symbol, name) => void import('../workspace').then(({ useShellLayoutStore }) => useShellLayoutStore.getState().openAssetTab({ symbol, type: 'COMMODITY', name }))}
          />
        );
      case 'keyStats':
        return <KeyStatistics key={id} common={common} data={data.fundamentals} wide={width !== 'compact' && width !== 'regular'} {...flags('fundamentals')} />;
      case 'margins':
        return <MarginsLine key={id} common={common} data={data.fundamentals} />;
      case 'facts':
        return <ReportedFacts key={id} common={common} data={data.fundamentals} onAsk={ask} />;
      case 'earnings':
        return <EarningsSection key={id} common={common} view={data.earnings} {...flags('earnings')} filings={data.filings} filingsState={flags('filings')} onAsk={ask} />;
      case 'financials':
        return <ReportedPeriods key={id} common={common} data={data.fundamentals} {...flags('fundamentals')} />;
      case 'dividends':
        return <Dividends key={id} common={common} data={data.fundamentals} />;
      case 'ratings':
        return <AnalystRatings key={id} common={common} ratings={data.ratings} {...flags('ratings')} />;
      case 'profile':
        return <CompanyProfile key={id} common={common} data={data.fundamentals} {...flags('fundamentals')} />;
      case 'filings':
        return <SecFilings key={id} common={common} filings={data.filings} onAsk={ask} {...flags('filings')} />;
      case 'politician':
        return <PoliticianTrades key={id} common={common} trades={data.politician} {...flags('politician')} />;
      default:
        // Slots whose sections are not part of this build yet.
        return optionsSection(id, common);
    }
  };

  return (
    <div ref={root} className="h-full bg-canvas" data-testid="asset-panel" data-asset-type={asset.type} data-symbol={asset.symbol}>
      <div ref={scroller} className="h-full overflow-y-auto px-3 py-2">
        <div className="space-y-2">
          <AssetHeader
            asset={asset}
            quote={quote}
            loading={state.status === 'loading'}
            refreshing={state.refreshing}
            failedRefresh={state.staleAfterFailure}
            checkedAt={state.lastLoadAt}
            sessionStatus={data.sessionStatus}
            onRetry={() => void store.getState().load()}
            onAnalyze={analyze}
          />
          {asset.type === 'CRYPTO' && <CryptoStrip sentiment={data.cryptoSentiment} />}
          <div id={sectionAnchor(asset.symbol, 'chart')}>
            <AssetChart symbol={asset.symbol} bars={state.bars} height={chartHeight(width, typeof window === 'undefined' ? 900 : window.innerHeight)} decimals={decimals} loading={state.status === 'loading'} />
          </div>
          {asset.type === 'STOCK' && (
            <CompanyDossier
              symbol={asset.symbol}
              assetName={asset.name}
              price={quote?.price}
              quoteCurrency={quote?.currency}
              fundamentals={{ value: data.fundamentals, ...flags('fundamentals') }}
              earnings={{ value: data.earnings, ...flags('earnings') }}
              filings={{ value: data.filings, ...flags('filings') }}
            />
          )}
          {state.status === 'loading' && nothingShown && (
            <div className="flex justify-center py-2">
              <Spinner />
            </div>
          )}
          <div className={`grid items-start gap-2 ${plan.columns.length === 3 ? 'grid-cols-3' : plan.columns.length === 2 ? 'grid-cols-2' : 'grid-cols-1'}`} data-testid="asset-sections">
            {plan.columns.map((column, i) => (
              <div key={i} className="min-w-0 space-y-2">
                {column.map(render)}
              </div>
            ))}
          </div>
          {plan.book !== 'none' && (
            <div className={`grid items-start gap-2 ${plan.book === 'side-by-side' ? 'grid-cols-2' : 'grid-cols-1'}`}>
              <OrderBookSection common={common} book={data.orderBook} />
              <TradesSection common={common} trades={data.trades} />
            </div>
          )}
          <NotesSection symbol={asset.symbol} />
          <NewsSection common={common} news={data.news} loading={state.sections.news?.loading ?? false} onOpened={() => undefined} />
        </div>
      </div>
    </div>
  );
}

/**
 * Scrolls a section to the top on "vask:focus-asset-section"; a panel opened at a section holds
 * that section at the top while content above it grows, until the user scrolls or 15 s pass.
 */
function useSectionFocus(symbol: string, scroller: React.RefObject<HTMLDivElement | null>, activeSection: string | undefined) {
  useEffect(() => {
    return onPageEvent('vask:focus-asset-section', (detail) => {
      if (!detail || typeof detail.section !== 'string') return;
      if (typeof detail.symbol === 'string' && detail.symbol.toUpperCase() !== symbol.toUpperCase()) return;
      const anchor = document.getElementById(sectionAnchor(symbol, detail.section));
      if (!anchor) return;
      anchor.scrollIntoView({ behavior: 'smooth', block: 'start' });
      anchor.focus({ preventScroll: true });
    });
  }, [symbol]);

  useEffect(() => {
    const area = scroller.current;
    if (!activeSection || !area) return;
    let stopped = false;
    const place = () => {
      if (stopped) return;
      const anchor = document.getElementById(sectionAnchor(symbol, activeSection));
      if (anchor) area.scrollTop += anchor.getBoundingClientRect().top - area.getBoundingClientRect().top;
    };
    const stop = () => {
      stopped = true;
    };
    const start = setTimeout(place, HOLD_DELAY_MS);
    const limit = setTimeout(stop, HOLD_LIMIT_MS);
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(place);
    if (area.firstElementChild) observer?.observe(area.firstElementChild);
    const events = ['wheel', 'pointerdown', 'keydown', 'touchstart'] as const;
    for (const name of events) area.addEventListener(name, stop, { passive: true });
    return () => {
      stopped = true;
      clearTimeout(start);
      clearTimeout(limit);
      observer?.disconnect();
      for (const name of events) area.removeEventListener(name, stop);
    };
  }, [symbol, scroller, activeSection]);
}
