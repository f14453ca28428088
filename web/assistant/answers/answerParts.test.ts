import { describe, expect, it } from 'vitest';
import type { ToolStep } from '../protocol/types';
import { readConfidence } from './confidence';
import { elapsedLabel, progressPhase, progressPhrase, quietLevel, type ProgressPhase } from './liveProgress';
import { expandRegionalNames } from './regionalNames';
import { revealStep } from './reveal';

const step = (tool: string, status: ToolStep['status']): ToolStep => ({ tool, status });

describe('live progress', () => {
  it.each<[ToolStep[], boolean, string]>([
    [[], false, 'connecting'],
    [[step('get_news', 'running')], false, 'tools'],
    [[step('get_news', 'completed')], false, 'processing'],
    [[step('get_news', 'running')], true, 'generating'],
  ])('phase of %j with text=%s', (steps, hasText, phase) => expect(progressPhase(steps, hasText)).toBe(phase));

  it.each<[string, ProgressPhase, ToolStep[], number, string]>([
    ['connecting rotates through eight', 'connecting', [], 9, 'Selecting data sources'],
    ['a running step names itself', 'tools', [step('get_news', 'running'), step('get_dark_pool', 'running')], 3, 'Checking dark pool activity'],
    ['tools without running steps rotate', 'tools', [], 6, 'Crunching numbers'],
    ['processing without completed steps', 'processing', [], 7, 'Building analysis'],
    ['even counters show a phase phrase', 'generating', [step('get_news', 'completed')], 2, 'Composing analysis'],
    ['odd counters show a completed step', 'processing', [step('get_news', 'completed'), step('get_yield_curve', 'completed')], 3, 'Reading the yield curve'],
  ])('%s', (_name, phase, steps, counter, phrase) => {
    expect(progressPhrase(phase, steps, counter)).toBe(phrase);
  });

  it.each<[number, string | null]>([
    [4_999, null],
    [12_400, '12s'],
    [65_000, '1m 5s'],
  ])('elapsed %i ms → %s', (ms, label) => expect(elapsedLabel(ms)).toBe(label));

  it.each<[number, string]>([
    [44_999, 'normal'],
    [45_000, 'slow'],
    [90_000, 'very-slow'],
  ])('quiet %i ms → %s', (ms, level) => expect(quietLevel(ms)).toBe(level));
});

describe('progressive reveal', () => {
  it('reveals at most three characters a frame while the backlog is small', () => {
    expect(revealStep({ shown: 0, carry: 0 }, 50, 100).shown).toBe(3);
  });

  it('catches up with a large backlog', () => {
    const next = revealStep({ shown: 0, carry: 0 }, 3_000, 100);
    expect(next.shown).toBe(200);
  });

  it('caps a long pause at 100 ms and never passes the received text', () => {
    expect(revealStep({ shown: 0, carry: 0 }, 3_000, 5_000).shown).toBe(200);
    expect(revealStep({ shown: 99, carry: 0.9 }, 100, 16).shown).toBe(100);
  });

  it('restarts when the text becomes shorter than what is shown', () => {
    expect(revealStep({ shown: 40, carry: 0.5 }, 10, 16)).toEqual({ shown: 0, carry: 0 });
  });
});

describe('regional names', () => {
  const names: Record<string, string> = { '0700.HK': 'Tencent', '9988.HK': 'Alibaba' };
  const nameOf = (s: string) => names[s] ?? null;

  it.each([
    ['0700.HK rose; 0700.HK leads', 'Tencent (0700.HK) rose; Tencent leads'],
    ['0700.HK and 9988.HK', 'Tencent (0700.HK) and Alibaba (9988.HK)'],
    ['unknown 1234.XX stays', 'unknown 1234.XX stays'],
    ['code `0700.HK` stays, 0700.HK expands', 'code `0700.HK` stays, Tencent (0700.HK) expands'],
    ['price 100.50 is not a symbol', 'price 100.50 is not a symbol'],
  ])('%s', (input, expected) => expect(expandRegionalNames(input, nameOf)).toBe(expected));
});

describe('confidence', () => {
  it.each<[unknown, unknown]>([
    ['HIGH', { tier: 'high' }],
    ['moderate', { tier: 'medium' }],
    ['Low', { tier: 'low' }],
    ['medium', null],
    [0.5, { tier: 'medium', percent: 50 }],
    [0.8, { tier: 'high', percent: 80 }],
    [0.2, { tier: 'low', percent: 20 }],
    [7, null],
    [null, null],
  ])('%j', (value, expected) => expect(readConfidence(value)).toEqual(expected));
});
