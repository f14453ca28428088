/**
 * One answer: live progress while it streams; then what it consulted, the markdown, the failure or
 * interruption line with Retry, confidence and follow-ups, the disclaimer and the footer.
 */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { AlertTriangle, ArrowUpRight, RotateCcw } from 'lucide-react';
import { memo, type ReactNode } from 'react';
import { pickServerText, useLanguage } from '../../foundation/i18n/inline';
import { followUps, readConfidence, type ConfidenceTier } from '../answers/confidence';
import type { FailureReason } from '../protocol/failureReason';
import { isRateableAnswer, type ChatMessage } from '../store/chatTypes';
import { AnswerBoundary } from './AnswerBoundary';
import { runCta } from './ctaAction';
import { AnswerMarkdown } from './AnswerMarkdown';
import { LiveProgress } from './LiveProgress';
import { MessageFooter } from './MessageFooter';
import { SourcesList } from './SourcesList';
import { ToolStepSummary } from './ToolStepSummary';
import { Button } from '../../ui/Button';

export interface StreamInfo {
  startedAt: number;
  lastEventAt: number;
  onStop: () => void;
}

export interface AssistantMessageProps {
  message: ChatMessage;
  /** Present while this is the tab's streaming answer. */
  stream?: StreamInfo;
  /** Present when this answer may be retried (the last answer, not streaming). */
  onRetry?: () => void;
  onAsk: (text: string) => void;
}

const FAILURE_TEXT: Record<FailureReason, string> = {
  failed: 'assistant.failedAnswer',
  interrupted: 'assistant.interrupted',
  'deep-too-long': 'assistant.deepTooLong',
  'deep-rejected': 'assistant.deepRejected',
};

const TIER_CLASS: Record<ConfidenceTier, string> = { high: 'text-emerald-400', medium: 'text-amber-300', low: 'text-rose-400' };
const TIER_TEXT: Record<ConfidenceTier, string> = { high: 'assistant.confidenceHigh', medium: 'assistant.confidenceMedium', low: 'assistant.confidenceLow' };

function RetryLine({ icon, text, onRetry, tone }: { icon: ReactNode; text: string; onRetry?: (() => void) | undefined; tone: 'error' | 'muted' }) {
  const t = useTranslation();
  return (
    <div
      role={tone === 'error' ? 'alert' : undefined}
      className={`flex items-start gap-2 rounded border px-2 py-1.5 text-[12px] ${tone === 'error' ? 'border-rose-400/25 bg-rose-500/[0.07] text-rose-200' : 'border-edge bg-white/[0.02] text-zinc-400'}`}
    >
      <span className="mt-0.5 shrink-0">{icon}</span>
      <span className="flex-1">{text}</span>
      {onRetry ? (
        <Button variant="bare" onClick={onRetry} className="inline-flex shrink-0 items-center gap-1 rounded border border-edge bg-black/30 px-1.5 py-0.5 text-[11px] text-zinc-200 hover:border-zinc-500">
          <RotateCcw aria-hidden className="h-3 w-3" />
          {t('assistant.retry')}
        </Button>
      ) : null}
    </div>
  );
}

function AssistantMessageView({ message, stream, onRetry, onAsk }: AssistantMessageProps) {
  const { lang } = useLanguage();
  const t = useTranslation();
  const streaming = Boolean(stream) && message.isStreaming === true;
  const steps = (message.toolSteps ?? []).filter((s) => !s.synthetic);
  const failed = message.outcome === 'failed';
  const hasText = message.content !== '' && !failed;
  const confidence = readConfidence(message.metadata?.confidence);
  const follow = followUps(message.metadata);
  const deepResearch = message.metadata?.mode === 'deep_research';
  const alert = <AlertTriangle aria-hidden className="h-3.5 w-3.5" />;

  return (
    <div className="min-w-0" data-message-id={message.clientId ?? message.id} data-outcome={message.outcome ?? (streaming ? 'streaming' : 'complete')}>
      {streaming && stream ? (
        <LiveProgress steps={message.toolSteps} hasText={hasText} startedAt={stream.startedAt} lastEventAt={stream.lastEventAt} onStop={stream.onStop} />
      ) : message.sources && message.sources.length > 0 ? (
        <SourcesList sources={message.sources} />
      ) : steps.length > 0 ? (
        <ToolStepSummary steps={steps} />
      ) : null}

      {hasText ? (
        <AnswerBoundary fallbackText={message.content}>
          <AnswerMarkdown content={message.content} streaming={streaming} />
        </AnswerBoundary>
      ) : null}

      {!streaming && failed ? (
        <RetryLine tone="error" icon={alert} text={t(FAILURE_TEXT[message.failureReason ?? 'failed'])} onRetry={onRetry} />
      ) : null}
      {!streaming && !failed && message.content === '' && message.outcome !== 'stopped' ? (
        <RetryLine tone="error" icon={alert} text={t('assistant.noAnswer')} onRetry={onRetry} />
      ) : null}
      {!streaming && hasText && message.outcome === 'interrupted' ? (
        <div className="mt-2">
          <RetryLine tone="muted" icon={alert} text={t('assistant.interrupted')} onRetry={onRetry} />
        </div>
      ) : null}
      {!streaming && message.outcome === 'stopped' ? <div className="mt-1 text-[11px] italic text-subtle">{t('assistant.stopped')}</div> : null}

      {!streaming && (confidence || follow.length > 0) ? (
        <div className="mt-2 space-y-1.5">
          {confidence ? (
            <div className="text-[11px] text-subtle">
              {t('assistant.confidence')}{' '}
              <span className={TIER_CLASS[confidence.tier]}>
                {t(TIER_TEXT[confidence.tier])}
                {confidence.percent !== undefined ? ` (${confidence.percent}%)` : ''}
              </span>
            </div>
          ) : null}
          {follow.length > 0 ? (
            <div className="flex flex-wrap gap-1">
              {follow.map((text) => (
                <Button
                  variant="bare"
                  key={text}
                  title={text}
                  onClick={() => onAsk(text)}
                  className="max-w-[200px] truncate rounded-full border border-edge px-2 py-0.5 text-[11px] text-zinc-300 hover:border-accent/50 hover:text-ink"
                >
                  {text}
                </Button>
              ))}
            </div>
          ) : null}
        </div>
      ) : null}

      {!streaming && message.cta ? (
        <Button
          variant="bare"
          onClick={() => void runCta(message.cta!).catch((error: unknown) => console.warn('[Vask:chat] the answer action failed:', error))}
          className="mt-2 inline-flex items-center gap-1 rounded border border-accent/40 bg-accent/10 px-2 py-1 text-[11.5px] font-medium text-accent hover:bg-accent/20"
        >
          {pickServerText(lang, message.cta.label, message.cta.labelEs)}
          <ArrowUpRight aria-hidden className="h-3 w-3" />
        </Button>
      ) : null}

      {!streaming && hasText ? (
        <p className="mt-2 border-t border-edge/60 pt-1.5 text-[10.5px] leading-snug text-subtle">{message.disclaimer ?? t('assistant.defaultDisclaimer')}</p>
      ) : null}

      <MessageFooter timestamp={message.timestamp} deepResearch={deepResearch} {...(isRateableAnswer(message) ? { copyText: message.content } : {})} />
    </div>
  );
}

export const AssistantMessage = memo(AssistantMessageView);
