import { describe, expect, it } from 'vitest';
import { countdownText, marketStatus, resolveTimeZone, type SessionTimes } from './marketHours';

const US: SessionTimes = { openUtcMinutes: 14 * 60 + 30, closeUtcMinutes: 21 * 60, timezone: 'America/New_York', holiday: null };
/** Opens 23:00 UTC and closes 06:00 UTC the next day (a session crossing midnight UTC). */
const SYDNEY: SessionTimes = { openUtcMinutes: 23 * 60, closeUtcMinutes: 6 * 60, timezone: 'AEDT', holiday: null };
const at = (iso: string) => Date.parse(iso);

describe('marketStatus', () => {
  it.each([
    { label: 'US midday Thursday', times: US, now: '2026-12-17T17:00:00Z', state: 'open', to: '2026-12-17T21:00:00Z' },
    { label: 'US 80 minutes before the open', times: US, now: '2026-12-17T13:10:00Z', state: 'pre', to: '2026-12-17T14:30:00Z' },
    { label: 'US early morning, open still far', times: US, now: '2026-12-17T09:00:00Z', state: 'closed', to: '2026-12-17T14:30:00Z' },
    { label: 'US after the close counts to the next open', times: US, now: '2026-12-17T22:00:00Z', state: 'after', to: '2026-12-18T14:30:00Z' },
    { label: 'US Friday evening after-hours counts to Monday', times: US, now: '2026-12-18T23:00:00Z', state: 'after', to: '2026-12-21T14:30:00Z' },
    { label: 'US late Friday night is closed until Monday', times: US, now: '2026-12-19T03:00:00Z', state: 'closed', to: '2026-12-21T14:30:00Z' },
    { label: 'US Saturday searches from Monday', times: US, now: '2026-12-19T16:00:00Z', state: 'closed', to: '2026-12-21T14:30:00Z' },
    { label: 'US Sunday', times: US, now: '2026-12-20T16:00:00Z', state: 'closed', to: '2026-12-21T14:30:00Z' },
    { label: 'Sydney session after midnight UTC reads open', times: SYDNEY, now: '2026-12-17T02:00:00Z', state: 'open', to: '2026-12-17T06:00:00Z' },
    { label: 'Sydney session just opened', times: SYDNEY, now: '2026-12-16T23:30:00Z', state: 'open', to: '2026-12-17T06:00:00Z' },
  ])('$label', ({ times, now, state, to }) => {
    const status = marketStatus(times, at(now));
    expect(status.state).toBe(state);
    expect(new Date(status.countdownAt).toISOString()).toBe(new Date(to).toISOString());
  });

  it.each([
    { holiday: 'Christmas Day', expected: 'Christmas Day' },
    { holiday: '', expected: '' },
  ])('a holiday ($holiday) closes the day and counts to the next open', ({ holiday, expected }) => {
    const status = marketStatus({ ...US, holiday }, at('2026-12-25T16:00:00Z'));
    expect(status).toMatchObject({ state: 'closed', holiday: expected, countdownTo: 'open' });
    expect(new Date(status.countdownAt).toISOString()).toBe('2026-12-28T14:30:00.000Z');
  });

  it('maps zone abbreviations and treats unknown zones as UTC', () => {
    expect(resolveTimeZone('ET')).toBe('America/New_York');
    expect(resolveTimeZone('HKT')).toBe('Asia/Hong_Kong');
    expect(resolveTimeZone('Mars/Olympus')).toBe('UTC');
  });
});

describe('countdownText', () => {
  it.each([
    [0, 'now'],
    [-5_000, 'now'],
    [59_000, 'now'],
    [5 * 60_000, '5m'],
    [65 * 60_000, '1h 05m'],
    [23 * 3_600_000 + 59 * 60_000, '23h 59m'],
    [24 * 3_600_000, '1d 0h'],
    [(2 * 24 + 5) * 3_600_000 + 30 * 60_000, '2d 5h'],
  ])('%i ms → %s', (ms, text) => {
    expect(countdownText(ms)).toBe(text);
  });
});
