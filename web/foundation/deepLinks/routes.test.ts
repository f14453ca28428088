import { describe, expect, it } from 'vitest';
import { brokerageResult, describeForLog, readAuthCallback, routeOf } from './routes';

/** What this engine's URL parser gives for a custom scheme: the host, or an empty host and "//route". */
function parsed(host: string, pathname: string): URL {
  return { host, pathname } as URL;
}

describe('routeOf', () => {
  it.each([
    ['auth-callback', '', 'auth-callback'],
    ['', '//auth-callback', 'auth-callback'],
    ['Attribution', '', 'attribution'],
    ['', '//attribution', 'attribution'],
    ['brokerage', '/callback', 'brokerage'],
    ['brokerage', '', 'brokerage'],
    ['', '//brokerage/callback', 'brokerage'],
    ['', '//brokerage', null],
    ['', '//auth-callback/', null],
    ['', '/auth-callback', null],
    ['open-panel', '', null],
    ['', '', null],
  ])('host %j, path %j → %s', (host, pathname, route) => {
    expect(routeOf(parsed(host, pathname))).toBe(route);
  });

  it('routes URLs as the parser reads them', () => {
    expect(routeOf(new URL('vask://auth-callback?accessToken=a'))).toBe('auth-callback');
    expect(routeOf(new URL('vask:////brokerage/callback?status=ok'))).toBe('brokerage');
  });
});

describe('readAuthCallback', () => {
  const user = encodeURIComponent(JSON.stringify({ id: 'u1', email: 'a@b.c' }));
  it.each([
    [`vask://auth-callback?accessToken=a&refreshToken=r&user=${user}`, { kind: 'complete', accessToken: 'a', refreshToken: 'r', user: { id: 'u1', email: 'a@b.c' }, attempt: null }],
    [`vask://auth-callback?accessToken=a&refreshToken=r&user=${user}&attempt=abc`, { kind: 'complete', accessToken: 'a', refreshToken: 'r', user: { id: 'u1', email: 'a@b.c' }, attempt: 'abc' }],
    [`vask://auth-callback?refreshToken=r&user=${user}`, { kind: 'incomplete' }],
    [`vask://auth-callback?accessToken=a&user=${user}`, { kind: 'incomplete' }],
    ['vask://auth-callback?accessToken=a&refreshToken=r', { kind: 'incomplete' }],
    ['vask://auth-callback?accessToken=&refreshToken=r&user=%7B%7D', { kind: 'incomplete' }],
    ['vask://auth-callback?accessToken=a&refreshToken=r&user=%7Bnot-json', { kind: 'invalid-user' }],
  ])('%s', (text, expected) => {
    expect(readAuthCallback(new URL(text))).toEqual(expected);
  });
});

describe('brokerageResult', () => {
  it.each([
    ['vask://brokerage/callback', { status: 'SUCCESS' }],
    ['vask://brokerage/callback?status=abandoned', { status: 'ABANDONED' }],
    ['vask://brokerage/callback?status=Error&error_code=E42&status_code=500', { status: 'ERROR', errorCode: 'E42', statusCode: '500' }],
    ['vask://brokerage/callback?status=connected', { status: 'SUCCESS' }],
    ['vask://brokerage/callback?status=ERROR#status=ok', { status: 'SUCCESS' }],
    ['vask://brokerage/callback#status=abandoned&status_code=0', { status: 'ABANDONED', statusCode: '0' }],
    ['vask://brokerage/callback?error_code=a#?error_code=b#error_code=c', { status: 'SUCCESS', errorCode: 'c' }],
    ['vask:////brokerage/callback?status=error&error_code=', { status: 'ERROR', errorCode: '' }],
  ])('%s', (text, expected) => {
    expect(brokerageResult(text)).toEqual(expected);
  });
});

describe('describeForLog', () => {
  it.each([
    ['vask://auth-callback?accessToken=secret', { scheme: 'vask', host: 'auth-callback' }],
    ['VASK:////auth-callback?accessToken=secret', { scheme: 'vask', host: '' }],
    ['vask://user:secret@host/x?y', { scheme: 'vask', host: 'host' }],
    ['not a url at all ?token=secret', { scheme: '', host: '' }],
  ])('%s', (text, expected) => {
    expect(describeForLog(text)).toEqual(expected);
  });
});
