/** An expanded tool step: title and status, opening to its source, query and raw output. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Check, ChevronRight, CircleSlash, Loader2, X } from 'lucide-react';
import { useState } from 'react';
import type { ToolStep } from '../protocol/types';
import { queryLine, stepRowTitle } from '../answers/stepHints';
import { sourceLabel } from '../answers/toolCatalogue';
import { TONE_CLASSES } from './tones';
import { useCopied } from './useCopied';
import { Button } from '../../ui/Button';
import { showToast } from '../../foundation/toasts/showToast';
import { pinnableOutput } from '../answers/pinnableOutput';
import { answerPinPort, useAnswerPin } from '../store/answerPins';

/** "Open as widget" / "Unpin widget": the step's output as a dashboard pin, keyed by its call and tool. */
function StepPinAction({ step, title }: { step: ToolStep; title: string }) {
  const t = useTranslation();
  const { available, pinned } = useAnswerPin(step.toolCallId, step.tool);
  if (!available) return null;
  const pinnable = pinnableOutput(step.output_preview);
  const toggle = () => {
    const port = answerPinPort();
    if (!port) return;
    if (pinned) {
      port.unpin(step.toolCallId, step.tool);
      showToast({ kind: 'info', message: `${t('assistant.unpinnedFromDashboard')} ${title}` });
      return;
    }
    if (!pinnable) return;
    const outcome = port.pin({ title, kind: pinnable.kind, payload: pinnable.payload, sourceMessageId: step.toolCallId, sourceToolName: step.tool });
    if (outcome.ok) showToast({ kind: 'success', message: `${t('assistant.pinnedToDashboard')} ${title}` });
    else if (outcome.duplicate) showToast({ kind: 'info', message: `${t('assistant.alreadyPinned')} ${title}` });
    else showToast({ kind: 'error', message: outcome.message });
  };
  return (
    <Button
      variant="bare"
      onClick={toggle}
      disabled={!pinned && !pinnable}
      title={!pinned && !pinnable ? t('assistant.notPinnable') : undefined}
      className="rounded border border-edge px-1.5 py-px text-[10.5px] text-zinc-300 hover:border-zinc-500 disabled:cursor-not-allowed disabled:opacity-50"
    >
      {pinned ? t('assistant.unpinWidget') : t('assistant.openAsWidget')}
    </Button>
  );
}

export function StepStatusIcon({ status }: { status: ToolStep['status'] }) {
  if (status === 'running') return <Loader2 aria-hidden className="h-3 w-3 animate-spin text-amber-300" />;
  if (status === 'failed') return <X aria-hidden className="h-3 w-3 text-rose-400" />;
  if (status === 'interrupted') return <CircleSlash aria-hidden className="h-3 w-3 text-subtle" />;
  return <Check aria-hidden className="h-3 w-3 text-emerald-400" />;
}

export function StepRow({ step }: { step: ToolStep }) {
  const t = useTranslation();
  const [open, setOpen] = useState(false);
  const [copied, copy] = useCopied(1_500);
  const source = sourceLabel(step.tool);
  const query = queryLine(step.args);
  const statusText =
    step.status === 'completed' ? t('assistant.stepCompleted') : step.status === 'running' ? t('assistant.stepRunning') : step.status === 'failed' ? t('assistant.stepFailed') : t('assistant.stepInterrupted');

  return (
    <li className="rounded border border-edge/70 bg-white/[0.015]">
      <Button variant="bare" onClick={() => setOpen(!open)} aria-expanded={open} className="flex w-full items-center gap-1.5 px-2 py-1 text-left text-[11.5px] text-zinc-300 hover:bg-white/[0.03]">
        <StepStatusIcon status={step.status} />
        <span className="min-w-0 flex-1 truncate">{stepRowTitle(step)}</span>
        <ChevronRight aria-hidden className={`h-3 w-3 text-subtle transition-transform ${open ? 'rotate-90' : ''}`} />
      </Button>
      {open ? (
        <div className="space-y-1 border-t border-edge/70 px-2 py-1.5 text-[11px] text-zinc-400">
          <div className="flex items-center gap-1.5">
            <span>{t('assistant.source')}</span>
            <span className={`rounded border px-1 py-px text-[10px] ${TONE_CLASSES[source.tone]}`}>{source.label}</span>
            <span className="ml-auto">{statusText}</span>
          </div>
          {query ? (
            <div className="truncate font-mono text-[10.5px]" title={query}>
              <span className="text-subtle">{t('assistant.query')}: </span>
              {query}
            </div>
          ) : null}
          <div className="flex items-center gap-1.5">
            {step.output_preview ? (
              <Button variant="bare" onClick={() => copy(step.output_preview ?? '')} className="rounded border border-edge px-1.5 py-px text-[10.5px] text-zinc-300 hover:border-zinc-500">
                {copied ? t('assistant.copied') : t('assistant.copyRaw')}
              </Button>
            ) : null}
            <StepPinAction step={step} title={stepRowTitle(step)} />
          </div>
        </div>
      ) : null}
    </li>
  );
}
