/**
 * Live progress of a streaming answer: a rotating phrase from the tool steps, the elapsed time,
 * step chips, and after a long silence a note with a stop button.
 */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Square } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import type { ToolStep } from '../protocol/types';
import { elapsedLabel, PHRASE_FADE_MS, PHRASE_INTERVAL_MS, progressPhase, progressPhrase, quietLevel } from '../answers/liveProgress';
import { StepChips } from './StepChip';
import { Button } from '../../ui/Button';

const STEP_REFRESH_MS = 200;

/** The steps as shown: visible ones only, refreshed at most every 200 ms. */
function useThrottledSteps(steps: readonly ToolStep[] | undefined): ToolStep[] {
  const visible = useMemo(() => (steps ?? []).filter((s) => !s.synthetic), [steps]);
  const [shown, setShown] = useState(visible);
  const lastAt = useRef(0);
  useEffect(() => {
    const wait = lastAt.current + STEP_REFRESH_MS - Date.now();
    if (wait <= 0) {
      lastAt.current = Date.now();
      setShown(visible);
      return;
    }
    const timer = setTimeout(() => {
      lastAt.current = Date.now();
      setShown(visible);
    }, wait);
    return () => clearTimeout(timer);
  }, [visible]);
  return shown;
}

/** A counter that advances every few seconds, with a short fade before each change. */
function usePhraseCounter(): [number, boolean] {
  const [counter, setCounter] = useState(0);
  const [fading, setFading] = useState(false);
  useEffect(() => {
    let fadeTimer: ReturnType<typeof setTimeout> | undefined;
    const interval = setInterval(() => {
      setFading(true);
      fadeTimer = setTimeout(() => {
        setCounter((c) => c + 1);
        setFading(false);
      }, PHRASE_FADE_MS);
    }, PHRASE_INTERVAL_MS);
    return () => {
      clearInterval(interval);
      if (fadeTimer) clearTimeout(fadeTimer);
    };
  }, []);
  return [counter, fading];
}

function useSecondClock(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1_000);
    return () => clearInterval(timer);
  }, []);
  return now;
}

export interface LiveProgressProps {
  steps: readonly ToolStep[] | undefined;
  hasText: boolean;
  startedAt: number;
  lastEventAt: number;
  onStop: () => void;
}

export function LiveProgress({ steps, hasText, startedAt, lastEventAt, onStop }: LiveProgressProps) {
  const t = useTranslation();
  const shownSteps = useThrottledSteps(steps);
  const [counter, fading] = usePhraseCounter();
  const now = useSecondClock();
  const phase = progressPhase(shownSteps, hasText);
  const quiet = quietLevel(Math.max(0, now - lastEventAt));
  const elapsed = startedAt > 0 ? elapsedLabel(now - startedAt) : null;

  const phrase = quiet === 'very-slow' ? t('assistant.connectionSlow') : quiet === 'slow' ? t('assistant.takingLonger') : progressPhrase(phase, shownSteps, counter);
  const note = quiet === 'very-slow' ? t('assistant.connectionSlowNote') : quiet === 'slow' ? t('assistant.takingLongerNote') : null;

  return (
    <div className="mb-2 space-y-1.5" role="status" aria-live="polite">
      <div className="flex items-center gap-2 text-[11.5px]">
        <span className="relative flex h-2 w-2">
          <span className="absolute inline-flex h-full w-full animate-ping rounded-full bg-accent/60" />
          <span className="relative inline-flex h-2 w-2 rounded-full bg-accent" />
        </span>
        <span className={`text-zinc-300 transition-opacity duration-300 ${fading && quiet === 'normal' ? 'opacity-0' : 'opacity-100'}`}>{phrase}</span>
        {elapsed ? <span className="ml-auto font-mono text-[10.5px] tabular-nums text-subtle">{elapsed}</span> : null}
      </div>
      {note ? (
        <div className="flex items-start gap-2 rounded border border-amber-400/20 bg-amber-400/[0.06] px-2 py-1.5 text-[11px] text-amber-100/80">
          <span className="flex-1">{note}</span>
          <Button variant="bare" onClick={onStop} className="inline-flex shrink-0 items-center gap-1 rounded border border-edge bg-black/30 px-1.5 py-0.5 text-zinc-200 hover:border-zinc-500">
            <Square aria-hidden className="h-2.5 w-2.5 fill-current" />
            {t('assistant.stopGenerating')}
          </Button>
        </div>
      ) : (
        <>
          {shownSteps.length > 0 ? <StepChips steps={shownSteps} /> : null}
          {phase === 'connecting' ? (
            <div className="space-y-1.5 pt-0.5" aria-hidden>
              <div className="vask-shimmer h-2 w-11/12 rounded" />
              <div className="vask-shimmer h-2 w-4/5 rounded" />
              <div className="vask-shimmer h-2 w-3/5 rounded" />
            </div>
          ) : null}
        </>
      )}
    </div>
  );
}
