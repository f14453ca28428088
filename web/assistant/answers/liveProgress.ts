/** What the live progress line says while an answer streams. */
import type { ToolStep } from '../protocol/types';
import { stepLabel } from './stepHints';
import { ROTATING_PHRASES } from './toolCatalogue';

export type ProgressPhase = 'connecting' | 'tools' | 'processing' | 'generating';

export const PHRASE_INTERVAL_MS = 3_400;
export const PHRASE_FADE_MS = 400;
export const SLOW_AFTER_MS = 45_000;
export const VERY_SLOW_AFTER_MS = 90_000;

export function progressPhase(steps: readonly ToolStep[], hasText: boolean): ProgressPhase {
  if (hasText) return 'generating';
  if (steps.length === 0) return 'connecting';
  if (steps.some((s) => s.status === 'running')) return 'tools';
  return 'processing';
}

function at<T>(list: readonly T[], index: number): T {
  return list[index % list.length] as T;
}

/** The phrase for a phase and a counter that advances every few seconds. */
export function progressPhrase(phase: ProgressPhase, steps: readonly ToolStep[], counter: number): string {
  if (phase === 'connecting') return at(ROTATING_PHRASES.connecting, counter);
  if (phase === 'tools') {
    const running = steps.filter((s) => s.status === 'running');
    return running.length > 0 ? stepLabel(at(running, counter)) : at(ROTATING_PHRASES.tools, counter);
  }
  const phrases = ROTATING_PHRASES[phase];
  const completed = steps.filter((s) => s.status === 'completed');
  if (completed.length === 0) return at(phrases, counter);
  const half = Math.floor(counter / 2);
  return counter % 2 === 0 ? at(phrases, half) : stepLabel(at(completed, half));
}

/** "12s", then "1m 5s"; nothing under five seconds. */
export function elapsedLabel(ms: number): string | null {
  const seconds = Math.floor(ms / 1000);
  if (seconds < 5) return null;
  if (seconds < 60) return `${seconds}s`;
  return `${Math.floor(seconds / 60)}m ${seconds % 60}s`;
}

export type QuietLevel = 'normal' | 'slow' | 'very-slow';

export function quietLevel(quietMs: number): QuietLevel {
  if (quietMs >= VERY_SLOW_AFTER_MS) return 'very-slow';
  if (quietMs >= SLOW_AFTER_MS) return 'slow';
  return 'normal';
}
