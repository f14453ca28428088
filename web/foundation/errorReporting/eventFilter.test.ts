import { describe, expect, it } from 'vitest';
import { reportedMessage, shouldDropReport, type ReportCandidate } from './eventFilter';

const base: ReportCandidate = { message: 'Something broke', error: new Error('Something broke'), handled: true, environment: 'production', pageHost: 'app.vask.example' };

function withStack(stack: string): Error {
  const error = new Error('x');
  error.stack = stack;
  return error;
}

describe('reports that are dropped', () => {
  it.each([
    ['the bridge callback noise', { message: "Cannot read properties of undefined (reading 'transformCallback')" }],
    ['the bridge global name', { message: 'window.__VASK_INTERNALS__ is undefined' }],
    ['a client-side HTTP failure message', { message: 'Error: GET /watchlists 404' }],
    ['a client-side HTTP failure with a colon', { message: 'Error: POST /alerts: 422' }],
    ['the shell HTTP client failing to send', { message: 'Error Sending Request For URL (https://x)' }],
    ['an unhandled 4xx', { handled: false, error: Object.assign(new Error('nope'), { status: 403 }) }],
    ['a widget frame that went away', { message: 'contentWindow is not available' }],
    ['a frame from an embedded market widget', { error: withStack('Error: x\n    at a (https://s3.tradingview.com/external-embedding/embed-widget-advanced-chart.js:1:2)') }],
    ['a development build', { environment: 'development' }],
    ['a page on localhost', { pageHost: 'localhost' }],
    ['a page on 0.0.0.0', { pageHost: '0.0.0.0' }],
  ])('%s', (_label, overrides) => {
    expect(shouldDropReport({ ...base, ...overrides })).toBe(true);
  });
});

describe('reports that are kept', () => {
  it.each([
    ['an ordinary error', {}],
    ['a handled 4xx that the code chose to report', { error: Object.assign(new Error('nope'), { status: 403 }) }],
    ['an unhandled 5xx', { handled: false, error: Object.assign(new Error('down'), { status: 503 }) }],
    ['a 450 status message', { message: 'Error: GET /x 450' }],
  ])('%s', (_label, overrides) => {
    expect(shouldDropReport({ ...base, ...overrides })).toBe(false);
  });
});

describe('reported message', () => {
  it.each([
    [{ name: 'ApiError', method: 'GET', path: '/market/config', status: 503 }, 'GET /market/config: 503'],
    [{ name: 'ApiError', method: 'POST', path: '/alerts', status: 400, detail: 'Name is required' }, 'POST /alerts: 400 Name is required'],
    [{ name: 'ApiError', method: 'POST', path: '/alerts', status: 400, detail: '  ' }, 'POST /alerts: 400'],
    [new Error('plain'), 'plain'],
    ['a string', 'a string'],
  ])('%j reads %s', (error, expected) => {
    expect(reportedMessage(error)).toBe(expected);
  });
});
