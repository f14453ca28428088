/** One tool step as a chip: public tool name, what it was about, and what came back. */
import { memo } from 'react';
import type { ToolStep } from '../protocol/types';
import { argumentHint, resultHint, stepTooltip } from '../answers/stepHints';
import { publicToolName } from '../answers/toolCatalogue';

const STATE_CLASSES: Record<ToolStep['status'], string> = {
  running: 'border-amber-400/30 bg-amber-400/10 text-amber-200',
  failed: 'border-rose-400/30 bg-rose-400/10 text-rose-300',
  interrupted: 'border-zinc-600 bg-zinc-800/60 text-zinc-400',
  completed: 'border-edge bg-white/[0.03] text-zinc-300',
};

export const StepChip = memo(function StepChip({ step }: { step: ToolStep }) {
  const hint = argumentHint(step.args);
  return (
    <span
      title={stepTooltip(step)}
      data-status={step.status}
      className={`inline-flex max-w-full items-center gap-1 truncate rounded border px-1.5 py-0.5 font-mono text-[10.5px] leading-4 ${STATE_CLASSES[step.status]}`}
    >
      <span className="truncate">
        {publicToolName(step.tool)}
        {hint ? <span className="text-subtle">({hint})</span> : null}
      </span>
      <span className="text-subtle">→</span>
      <span>{resultHint(step)}</span>
    </span>
  );
});

export function StepChips({ steps }: { steps: readonly ToolStep[] }) {
  return (
    <div className="flex flex-wrap gap-1">
      {steps.map((step, i) => (
        <StepChip key={step.toolCallId ?? `${step.displayName ?? step.tool}-${i}`} step={step} />
      ))}
    </div>
  );
}
