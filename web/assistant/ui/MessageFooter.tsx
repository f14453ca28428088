/** The line under a message: its time and, for finished answers, copy. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Check, Copy } from 'lucide-react';
import { useLanguage } from '../../foundation/i18n/inline';
import { useCopied } from './useCopied';
import { Button } from '../../ui/Button';

// Building a date formatter is costly; a streaming answer re-renders its footer many times.
const formatters = new Map<string, Intl.DateTimeFormat | null>();

function formatter(lang: string, kind: 'time' | 'zoned' | 'full'): Intl.DateTimeFormat | null {
  const key = `${lang}|${kind}`;
  if (!formatters.has(key)) {
    const options: Intl.DateTimeFormatOptions =
      kind === 'full' ? { dateStyle: 'medium', timeStyle: 'long' } : { hour: '2-digit', minute: '2-digit', ...(kind === 'zoned' ? { timeZoneName: 'short' } : {}) };
    try {
      formatters.set(key, new Intl.DateTimeFormat(lang, options));
    } catch {
      formatters.set(key, null);
    }
  }
  return formatters.get(key) ?? null;
}

function format(timestamp: number, lang: string, kind: 'time' | 'zoned' | 'full'): string {
  return formatter(lang, kind)?.format(timestamp) ?? '';
}

export interface MessageFooterProps {
  timestamp: number;
  /** Text to copy; no copy action without it. */
  copyText?: string;
  deepResearch?: boolean;
  align?: 'left' | 'right';
}

export function MessageFooter({ timestamp, copyText, deepResearch, align = 'left' }: MessageFooterProps) {
  const { lang } = useLanguage();
  const t = useTranslation();
  const [copied, copy] = useCopied(1_600);
  return (
    <div className={`mt-1 flex items-center gap-2 text-[10.5px] text-subtle ${align === 'right' ? 'justify-end' : ''}`}>
      <time dateTime={new Date(timestamp).toISOString()} title={format(timestamp, lang, 'full')}>
        {deepResearch ? `${t('assistant.asOf')} ${format(timestamp, lang, 'zoned')}` : format(timestamp, lang, 'time')}
      </time>
      {copyText !== undefined ? (
        <Button variant="bare" onClick={() => copy(copyText)} title={t('assistant.copy')} aria-label={t('assistant.copy')} className="inline-flex items-center gap-1 rounded px-1 py-px hover:bg-white/[0.05] hover:text-zinc-300">
          {copied ? <Check aria-hidden className="h-3 w-3 text-emerald-400" /> : <Copy aria-hidden className="h-3 w-3" />}
          {copied ? t('assistant.copied') : null}
        </Button>
      ) : null}
    </div>
  );
}
