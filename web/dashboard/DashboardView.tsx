/** The market dashboard: status bar, ticker tape, the widget grid and its footer. */
import './dashboard.css';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { analytics, useSessionSummary } from '../foundation/analytics';
import { debugLog } from '../foundation/boot/debugLog';
import { onPageEvent } from '../foundation/events/pageEvents';
import { formatTimeOfDay } from '../foundation/i18n/formatters';
import { useLocaleStore } from '../foundation/i18n/localeStore';
import { useTranslation } from '../foundation/i18n/useTranslation';
import { Spinner } from '../ui';
import { openPanel } from './shellLinks';
import { DashboardGrid, type GridWidget } from './grid/DashboardGrid';
import { dashboardMounted, FOCUS_WIDGET_TARGETS, takePendingFocus, viewAction, type FocusRequest } from './grid/focusRequests';
import { SettingsMenu } from './grid/SettingsMenu';
import { WidgetFrame } from './grid/WidgetFrame';
import { TvWidgets, type TvTab } from './heatmap/TvWidgets';
import { visibleIds } from './logic/layoutMerge';
import { acknowledgedDate, isNewBadgeShown } from './logic/newBadge';
import { CATALOGUE_IDS, WIDGET_CATALOGUE } from './logic/widgetCatalogue';
import { pinWidgetId } from './logic/pins';
import { PinWidget } from './pins/PinWidget';
import { dashboardPlacements, readSeenDate, useDashboardLayout, visiblePins, writeSeenDate } from './store/layoutWiring';
import { usePinsStore } from './store/pinsWiring';
import { useDashboardData } from './store/wiring';
import { ErrorBox, useTicker } from './widgets/common';
import { MarketStatusBar } from './widgets/MarketStatusBar';
import { WIDGET_COMPONENTS } from './widgets/registry';
import { TickerTape } from './widgets/TickerTape';

const FLASH_MS = 1_500;
const SPOTLIGHT_MS = 3_000;

function useHighlighter() {
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
    };
  }, []);
  return useCallback((id: string, block: ScrollLogicalPosition, className: string, ms: number) => {
    const node = document.querySelector<HTMLElement>(`.dashboard-grid [data-grid-id="${CSS.escape(id)}"]`);
    if (!node) return;
    node.scrollIntoView?.({ behavior: 'smooth', block });
    node.classList.add(className);
    const timer = setTimeout(() => {
      node.classList.remove(className);
      timers.current.delete(timer);
    }, ms);
    timers.current.add(timer);
  }, []);
}

export default function DashboardView() {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const { data, loading, error, lastUpdated, fetchDashboard, startPolling } = useDashboardData();
  const { layouts, locked, choose, gridChanged, hide, show, reset, applyTemplate, setLocked } = useDashboardLayout();
  const [seenAt, setSeenAt] = useState(readSeenDate);
  const [tvTab, setTvTab] = useState<TvTab>('heatmap');
  const highlight = useHighlighter();
  const now = useTicker(60_000);
  const count = useSessionSummary('dashboard', () => ({ visibleWidgets: visibleIds(useDashboardLayout.getState().layouts).length, activeTab: tvTab }), ['tab_switched', 'widget_moved', 'widget_removed', 'widget_added']);

  useEffect(() => startPolling(), [startPolling]);
  const pins = usePinsStore((s) => s.pins);
  const removePin = usePinsStore((s) => s.removePin);
  useEffect(() => choose(dashboardPlacements(pins), CATALOGUE_IDS), [choose, pins]);
  useEffect(() => setLocked(false), [setLocked]);

  const handleFocus = useCallback(
    (request: FocusRequest) => {
      if (request.kind === 'widget') {
        const target = FOCUS_WIDGET_TARGETS[request.widget];
        if (!target) return;
        if (request.widget === 'sector-heatmap') setTvTab('heatmap');
        highlight(target, 'start', 'dashboard-widget-flash', FLASH_MS);
        return;
      }
      const action = viewAction(request.view);
      if ('scrollTo' in action) highlight(action.scrollTo, 'start', 'dashboard-widget-flash', FLASH_MS);
      else if ('openPanel' in action) openPanel(action.openPanel);
      else if ('unknown' in action) debugLog('dashboard', `unknown dashboard view "${request.view}"`);
    },
    [highlight],
  );

  useEffect(() => {
    const release = dashboardMounted();
    const offs = [
      onPageEvent('vask:focus-dashboard-view', (detail) => {
        if (typeof detail?.view === 'string') handleFocus({ kind: 'view', view: detail.view });
      }),
      onPageEvent('vask:focus-widget', (detail) => {
        if (typeof detail?.widget === 'string') handleFocus({ kind: 'widget', widget: detail.widget });
      }),
      onPageEvent('vask:scroll-to-widget', (detail) => {
        if (typeof detail?.id === 'string') highlight(detail.id, 'center', 'dashboard-widget-spotlight', SPOTLIGHT_MS);
      }),
      onPageEvent('vask:apply-template-layout', (detail) => {
        if (detail && 'layouts' in detail) applyTemplate(detail.layouts);
      }),
    ];
    // A request sent before this dashboard mounted (the palette opens it and asks at once).
    const pending = takePendingFocus();
    const replay = pending ? setTimeout(() => handleFocus(pending), 50) : null;
    return () => {
      release();
      if (replay) clearTimeout(replay);
      for (const off of offs) off();
    };
  }, [handleFocus, highlight, applyTemplate]);

  const acknowledge = useCallback((shippedIn: string) => {
    setSeenAt((current) => {
      const next = acknowledgedDate(shippedIn, current);
      if (next !== current) writeSeenDate(next);
      return next;
    });
  }, []);

  const shown = visibleIds(layouts);
  const shownSet = new Set(shown.length ? shown : WIDGET_CATALOGUE.map((w) => w.id));
  const onTvTab = useCallback(
    (tab: TvTab) => {
      setTvTab(tab);
      count('tab_switched');
    },
    [count],
  );

  const removeWidget = useCallback(
    (id: string) => {
      hide(id);
      count('widget_removed');
      analytics.track('widget_interacted', { widgetType: id, action: 'removed' });
    },
    [hide, count],
  );

  const removePinWidget = useCallback(
    (pinId: string) => {
      removePin(pinId);
      hide(pinWidgetId(pinId));
      count('widget_removed');
      analytics.track('widget_interacted', { widgetType: 'pin', action: 'removed' });
    },
    [removePin, hide, count],
  );

  const gridWidgets: GridWidget[] = useMemo(
    () => [
      ...WIDGET_CATALOGUE.filter((w) => shownSet.has(w.id)).map((w) => {
        const title = t(`dashboard.widget.${w.id}`);
        const Body = WIDGET_COMPONENTS[w.id];
        return {
          id: w.id,
          node: (
            <WidgetFrame
              id={w.id}
              title={title}
              transparent={w.transparent}
              locked={locked}
              showNew={isNewBadgeShown(w.shippedIn, seenAt, now)}
              onAcknowledgeNew={() => w.shippedIn && acknowledge(w.shippedIn)}
              onRemove={() => removeWidget(w.id)}
            >
              {w.id === 'tv-widgets' ? <TvWidgets tab={tvTab} onTab={onTvTab} /> : Body ? <Body /> : null}
            </WidgetFrame>
          ),
        };
      }),
      ...visiblePins(pins)
        .filter((pin) => shownSet.has(pinWidgetId(pin.id)))
        .map((pin) => ({
          id: pinWidgetId(pin.id),
          node: (
            <WidgetFrame id={pinWidgetId(pin.id)} title={pin.title} locked={locked} showNew={false} onAcknowledgeNew={() => {}} onRemove={() => removePinWidget(pin.id)}>
              <PinWidget pin={pin} />
            </WidgetFrame>
          ),
        })),
    ],
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [t, locked, seenAt, tvTab, layouts, pins, acknowledge, removeWidget, removePinWidget, onTvTab],
  );

  const menuWidgets = WIDGET_CATALOGUE.map((w) => ({ id: w.id, title: t(`dashboard.widget.${w.id}`), visible: shownSet.has(w.id), isNew: isNewBadgeShown(w.shippedIn, seenAt, now) }));

  let body;
  if (!data && error) body = <ErrorBox error={error} onRetry={() => void fetchDashboard()} />;
  else if (!data) body = <div className="flex flex-1 items-center justify-center" role="status"><Spinner label={t('dashboard.loading')} /></div>;
  else
    body = (
      <DashboardGrid
        layouts={layouts}
        widgets={gridWidgets}
        locked={locked}
        onChange={(bp, items) => {
          const before = useDashboardLayout.getState().layouts;
          gridChanged(bp, items);
          if (useDashboardLayout.getState().layouts !== before) count('widget_moved');
        }}
      />
    );

  return (
    <div className="flex h-full flex-col bg-canvas text-ink" data-testid="dashboard">
      <MarketStatusBar />
      <TickerTape />
      <div className="min-h-0 flex-1 overflow-auto">{body}</div>
      <footer className="flex h-6 shrink-0 items-center gap-3 border-t border-edge bg-panel px-2 text-[11px] text-subtle">
        <SettingsMenu
          widgets={menuWidgets}
          locked={locked}
          onToggleLock={() => setLocked(!locked)}
          onReset={reset}
          onToggleWidget={(id, visible) => {
            if (visible) {
              show(id);
              count('widget_added');
              analytics.track('widget_interacted', { widgetType: id, action: 'added' });
            } else removeWidget(id);
          }}
        />
        <span className="flex-1" />
        <span className="font-mono" data-testid="dashboard-updated">
          {loading ? t('dashboard.refreshing') : lastUpdated ? t('dashboard.updatedAt', { time: formatTimeOfDay(lastUpdated, lang) }) : ''}
        </span>
      </footer>
    </div>
  );
}
