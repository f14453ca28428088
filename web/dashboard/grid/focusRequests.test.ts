import { afterEach, describe, expect, it } from 'vitest';
import { sendPageEvent } from '../../foundation/events/pageEvents';
import { dashboardMounted, FOCUS_WIDGET_TARGETS, installFocusRecorder, takePendingFocus, viewAction } from './focusRequests';

describe('focus requests before the dashboard mounts', () => {
  afterEach(() => takePendingFocus());

  it('replays the last request once when it is at most 5 s old', () => {
    installFocusRecorder();
    sendPageEvent('vask:focus-dashboard-view', { view: 'world-equity-index' });
    sendPageEvent('vask:focus-widget', { widget: 'sector-heatmap' });
    expect(takePendingFocus()).toEqual({ kind: 'widget', widget: 'sector-heatmap', market: undefined });
    expect(takePendingFocus()).toBeNull();
  });

  it('drops a request older than 5 s', () => {
    installFocusRecorder();
    sendPageEvent('vask:focus-widget', { widget: 'movers' });
    expect(takePendingFocus(Date.now() + 5_001)).toBeNull();
  });

  it('keeps nothing while a dashboard is mounted (it handles the event itself)', () => {
    installFocusRecorder();
    const unmount = dashboardMounted();
    sendPageEvent('vask:focus-widget', { widget: 'movers' });
    unmount();
    expect(takePendingFocus()).toBeNull();
  });

  it('maps widget names and views', () => {
    expect(FOCUS_WIDGET_TARGETS['sector-heatmap']).toBe('tv-widgets');
    expect(FOCUS_WIDGET_TARGETS.insider).toBe('insider-activity');
    expect(viewAction('world-equity')).toEqual({ scrollTo: 'indices' });
    expect(viewAction('portfolio')).toEqual({ openPanel: 'portfolio' });
    expect(viewAction('mystery')).toEqual({ unknown: true });
  });
});
