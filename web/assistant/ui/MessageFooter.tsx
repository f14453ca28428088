/** The line under a message: its time and, for finished answers, copy. */
import { Check, Copy } from 'lucide-react';
import { useLanguage } from '../../foundation/i18n/inline';
import { TEXTS } from '../texts';
import { useCopied } from './useCopied';

function timeOf(timestamp: number, lang: string, withZone: boolean): string {
  try {
    return new Intl.DateTimeFormat(lang, { hour: '2-digit', minute: '2-digit', ...(withZone ? { timeZoneName: 'short' } : {}) }).format(timestamp);
  } catch {
    return '';
  }
}

function fullTime(timestamp: number, lang: string): string {
  try {
    return new Intl.DateTimeFormat(lang, { dateStyle: 'medium', timeStyle: 'long' }).format(timestamp);
  } catch {
    return '';
  }
}

export interface MessageFooterProps {
  timestamp: number;
  /** Text to copy; no copy action without it. */
  copyText?: string;
  deepResearch?: boolean;
  align?: 'left' | 'right';
}

export function MessageFooter({ timestamp, copyText, deepResearch, align = 'left' }: MessageFooterProps) {
  const { lang, L } = useLanguage();
  const [copied, copy] = useCopied(1_600);
  return (
    <div className={`mt-1 flex items-center gap-2 text-[10.5px] text-zinc-500 ${align === 'right' ? 'justify-end' : ''}`}>
      <time dateTime={new Date(timestamp).toISOString()} title={fullTime(timestamp, lang)}>
        {deepResearch ? `${L(TEXTS.asOf)} ${timeOf(timestamp, lang, true)}` : timeOf(timestamp, lang, false)}
      </time>
      {copyText !== undefined ? (
        <button type="button" onClick={() => copy(copyText)} title={L(TEXTS.copy)} aria-label={L(TEXTS.copy)} className="inline-flex items-center gap-1 rounded px-1 py-px hover:bg-white/[0.05] hover:text-zinc-300">
          {copied ? <Check aria-hidden className="h-3 w-3 text-emerald-400" /> : <Copy aria-hidden className="h-3 w-3" />}
          {copied ? L(TEXTS.copied) : null}
        </button>
      ) : null}
    </div>
  );
}
