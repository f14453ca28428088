/** Numbered follow-up chips under the last answer; a chip or its digit key asks it. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useEffect } from 'react';
import { isTypingTarget } from './typingTarget';
import { Button } from '../../ui/Button';

export interface SuggestionChipsProps {
  suggestions: readonly string[];
  onPick: (text: string) => void;
}

export function SuggestionChips({ suggestions, onPick }: SuggestionChipsProps) {
  const t = useTranslation();

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey || event.repeat) return;
      if (!/^[1-9]$/.test(event.key) || isTypingTarget(event.target) || isTypingTarget(document.activeElement)) return;
      const chip = suggestions[Number(event.key) - 1];
      if (chip === undefined) return;
      event.preventDefault();
      onPick(chip);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [suggestions, onPick]);

  return (
    <div className="mt-1 flex flex-col gap-1" aria-label="Suggestions">
      {suggestions.map((text, i) => (
        <Button
          variant="bare"
          key={`${i}-${text}`}
          onClick={() => onPick(text)}
          title={t('assistant.suggestionHint', { n: i + 1 })}
          className="group flex items-start gap-2 rounded border border-edge bg-white/[0.02] px-2 py-1.5 text-left text-[12px] text-zinc-300 transition-colors hover:border-accent/50 hover:bg-accent/[0.06] hover:text-ink"
        >
          <kbd className="mt-px shrink-0 rounded border border-edge bg-black/30 px-1 font-mono text-[10px] leading-4 text-subtle group-hover:text-accent">{i + 1}</kbd>
          <span className="min-w-0 flex-1">{text}</span>
        </Button>
      ))}
    </div>
  );
}
