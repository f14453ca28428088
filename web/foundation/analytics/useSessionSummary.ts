/**
 * React binding of the session summary: counts interactions while the component is mounted and
 * records the summary once, on window blur or unmount, whichever comes first.
 */

import { useCallback, useEffect, useRef } from 'react';
import { analytics } from './facade';
import { createSessionSummary } from './sessionSummary';
import type { SessionSummary } from './sessionSummary';

type Emit = (surface: string, action: string, properties: Record<string, unknown>) => void;

export function useSessionSummary(
  surface: string,
  context: () => Record<string, unknown>,
  counters: readonly string[] = [],
  emit: Emit = analytics.emit,
): (name: string, by?: number) => void {
  // The latest context is read when the summary is recorded, not when the panel opened.
  const contextRef = useRef(context);
  contextRef.current = context;
  const summaryRef = useRef<SessionSummary | null>(null);
  const countersKey = counters.join('\u0000');

  useEffect(() => {
    const summary = createSessionSummary({
      surface,
      counters: countersKey ? countersKey.split('\u0000') : [],
      context: () => contextRef.current(),
      emit,
    });
    summaryRef.current = summary;
    const onBlur = (): void => summary.end();
    window.addEventListener('blur', onBlur);
    return () => {
      window.removeEventListener('blur', onBlur);
      summary.end();
      if (summaryRef.current === summary) summaryRef.current = null;
    };
  }, [surface, countersKey, emit]);

  return useCallback((name: string, by?: number) => summaryRef.current?.count(name, by), []);
}
