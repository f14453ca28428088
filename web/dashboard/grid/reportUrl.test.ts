import { describe, expect, it } from 'vitest';
import { crashMessage, crashReportUrl, REPORT_URL_MAX } from './reportUrl';

const BASE = 'https://tracker.example/issues/new';

describe('crashReportUrl', () => {
  it('carries title, Markdown body and labels', () => {
    const url = new URL(crashReportUrl(BASE, { widgetName: 'Movers', message: 'x is undefined', stack: 'at Movers', componentStack: 'in Movers', userAgent: 'UA/1' }));
    expect(url.searchParams.get('title')).toBe('[dashboard] Widget "Movers" crashed: x is undefined');
    expect(url.searchParams.get('labels')).toBe('bug,dashboard');
    expect(url.searchParams.get('body')).toContain('**Widget:** Movers');
    expect(url.searchParams.get('body')).toContain('UA/1');
  });

  it('stays under 8 KiB however long the stacks and message are', () => {
    const url = crashReportUrl(BASE, { widgetName: 'Movers', message: 'é'.repeat(5_000), stack: 'ü'.repeat(20_000), componentStack: '→'.repeat(20_000), userAgent: 'UA' });
    expect(url.length).toBeLessThan(REPORT_URL_MAX);
    expect(new URL(url).searchParams.get('title')).toMatch(/^\[dashboard\] Widget "Movers" crashed: é{80}…/);
  });
});

describe('crashMessage', () => {
  it.each([
    [new Error(''), 'Unknown error'],
    [new Error('boom'), 'boom'],
    [new Error('x'.repeat(250)), `${'x'.repeat(200)}…`],
    [42, 'Unknown error'],
  ])('%s', (error, text) => {
    expect(crashMessage(error)).toBe(text);
  });
});
