import { describe, expect, it } from 'vitest';
import { captureAlertLink, captureAndStripAlertLink, isValidAlertPair, takePendingAlert } from './alertDeepLink';

describe('alert link pairs', () => {
  it.each([
    ['rule_1', 'rule_1:1', true],
    ['a-B_9', 'a-B_9:2147483647', true],
    ['rule', 'rule:2147483648', false],
    ['rule', 'rule:0', false],
    ['rule', 'rule:01', false],
    ['rule', 'other:1', false],
    ['rule', 'rule:1x', false],
    ['rule/..', 'rule/..:1', false],
    ['x'.repeat(129), `${'x'.repeat(129)}:1`, false],
    [null, 'rule:1', false],
  ])('%s with %s is %s', (rule, occurrence, expected) => {
    expect(isValidAlertPair(rule, occurrence)).toBe(expected);
  });
});

describe('capturing the start-up address', () => {
  it.each([
    ['http://h/?vask_alert=r1&vask_occurrence=r1:3&tab=x#top', { ruleId: 'r1', occurrenceId: 'r1:3' }, '/?tab=x#top'],
    ['http://h/settings?vask_alert=r1&vask_occurrence=r1:3', null, '/settings'],
    ['http://h/?vask_alert=r1', null, '/'],
    ['http://h/?vask_occurrence=r1:3', null, '/'],
    ['http://h/?vask_alert=r1&vask_occurrence=r2:3', null, '/'],
  ])('%s', (href, pending, cleaned) => {
    expect(captureAlertLink(href)).toEqual({ pending, cleanedUrl: cleaned });
  });

  it('leaves an address without the parameters alone', () => {
    expect(captureAlertLink('http://h/?x=1').cleanedUrl).toBeNull();
  });

  it('rewrites the address in place and hands the alert out once', () => {
    window.history.replaceState(null, '', '/?vask_alert=r9&vask_occurrence=r9:1');
    const before = window.history.length;
    captureAndStripAlertLink();
    expect(window.location.search).toBe('');
    expect(window.history.length).toBe(before);
    expect(takePendingAlert()).toEqual({ ruleId: 'r9', occurrenceId: 'r9:1' });
    expect(takePendingAlert()).toBeNull();
  });
});
