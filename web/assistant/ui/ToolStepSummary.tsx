/** What a finished answer consulted: the step chips and a button that lists the steps. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { ChevronDown } from 'lucide-react';
import { useState } from 'react';
import type { ToolStep } from '../protocol/types';
import { StepChips } from './StepChip';
import { StepRow, StepStatusIcon } from './StepRow';
import { Button } from '../../ui/Button';

export function ToolStepSummary({ steps }: { steps: readonly ToolStep[] }) {
  const t = useTranslation();
  const [open, setOpen] = useState(false);
  const running = steps.filter((s) => s.status === 'running').length;
  const completed = steps.filter((s) => s.status === 'completed').length;
  const failed = steps.filter((s) => s.status === 'failed').length;

  let label: string;
  if (running > 0) {
    label = steps.length > 1 ? t('assistant.analyzingProgress', { done: steps.length - running, total: steps.length }) : t('assistant.analyzing');
  } else {
    label = completed === 1 ? t('assistant.analyzedOne') : t('assistant.analyzedMany', { count: completed });
    if (failed > 0) label += ` · ${t('assistant.failedCount', { count: failed })}`;
  }
  const overall: ToolStep['status'] = running > 0 ? 'running' : failed > 0 ? 'failed' : 'completed';

  return (
    <div className="mb-2 space-y-1.5">
      <StepChips steps={steps} />
      <Button
        variant="bare"
        disabled={running > 0}
        onClick={() => setOpen(!open)}
        aria-expanded={open}
        className="inline-flex items-center gap-1.5 text-[11px] text-zinc-400 hover:text-zinc-200 disabled:cursor-default disabled:hover:text-zinc-400"
      >
        <StepStatusIcon status={overall} />
        {label}
        {running === 0 ? <ChevronDown aria-hidden className={`h-3 w-3 transition-transform ${open ? 'rotate-180' : ''}`} /> : null}
      </Button>
      {open && running === 0 ? (
        <ul className="space-y-1">
          {steps.map((step, i) => (
            <StepRow key={step.toolCallId ?? `${step.displayName ?? step.tool}-${i}`} step={step} />
          ))}
        </ul>
      ) : null}
    </div>
  );
}
