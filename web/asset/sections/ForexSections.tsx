/** Forex sections: the pair's class, the trading sessions and the converter. */
import { ArrowLeftRight } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { Button } from '../../ui';
import { SESSIONS, conversionDigits, convert, openSessions, pairClass, parseAmount, sessionOverlaps, splitPair, usesDecimalComma } from '../logic/forex';
import type { ForexQuote } from '../logic/sectionReaders';
import { formatFixed } from '../ui/format';
import { Section } from '../ui/Section';
import type { SectionCommon } from './common';

const CLASS_TONE = { Major: 'bg-emerald-500/15 text-emerald-300', Minor: 'bg-sky-500/15 text-sky-300', Exotic: 'bg-yellow-500/15 text-yellow-300' } as const;

export function ForexInfo({ common, quote }: { common: SectionCommon; quote: ForexQuote | null | undefined }) {
  const t = useTranslation();
  const { base, quote: counter } = splitPair(common.symbol);
  const cls = pairClass(base, counter);
  return (
    <Section symbol={common.symbol} title={t('asset.sections.forexInfo')} analysis="forex-macro" onAnalyze={common.analyze} hasData>
      <div className="flex flex-wrap items-center gap-2 text-xs">
        <span className="font-mono text-sm text-ink">
          {base}/{counter ?? ''}
        </span>
        {quote?.baseName && quote.quoteName && (
          <span className="text-muted">
            {quote.baseName} → {quote.quoteName}
          </span>
        )}
        <span className={`rounded px-1.5 py-px text-[10px] font-semibold uppercase ${CLASS_TONE[cls]}`} data-testid="forex-class">
          {t(`asset.sections.pairClass.${cls}`)}
        </span>
      </div>
    </Section>
  );
}

/** The current UTC hour, re-read every minute so the chips follow the clock. */
function useUtcHour(): number {
  const [hour, setHour] = useState(() => new Date().getUTCHours());
  useEffect(() => {
    const timer = setInterval(() => setHour(new Date().getUTCHours()), 60_000);
    return () => clearInterval(timer);
  }, []);
  return hour;
}

export function ForexSessions({ common, status }: { common: SectionCommon; status: string | null | undefined }) {
  const t = useTranslation();
  const hour = useUtcHour();
  const open = new Set(openSessions(hour));
  const overlaps = sessionOverlaps(hour);
  const statusOpen = status ? /open|extended/i.test(status) : false;
  return (
    <Section symbol={common.symbol} title={t('asset.sections.sessions')} hasData badge={status && <span className={`rounded px-1.5 py-px text-[10px] uppercase ${statusOpen ? 'bg-emerald-500/15 text-emerald-300' : 'bg-red-500/15 text-red-300'}`}>{status}</span>}>
      <div className="flex flex-wrap gap-1.5 text-[11px]">
        {SESSIONS.map((s) => (
          <span key={s.name} className={`rounded border px-2 py-0.5 ${open.has(s.name) ? 'border-emerald-500/40 bg-emerald-500/10 text-emerald-300' : 'border-edge text-muted'}`} data-open={open.has(s.name)}>
            {s.name} {String(s.open).padStart(2, '0')}:00-{String(s.close).padStart(2, '0')}:00
          </span>
        ))}
      </div>
      {overlaps.length > 0 && (
        <p className="mt-1 text-[11px] text-muted">
          {t('asset.sections.overlap')} {overlaps.join(', ')} {t('asset.sections.highLiquidity')}
        </p>
      )}
    </Section>
  );
}

export function Converter({ common, rate }: { common: SectionCommon; rate: number }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const [text, setText] = useState('1000');
  const [swapped, setSwapped] = useState(false);
  const { base, quote } = splitPair(common.symbol);
  if (!(rate > 0) || !quote) return null;
  const from = swapped ? quote : base;
  const to = swapped ? base : quote;
  const amount = parseAmount(text, usesDecimalComma(lang));
  const result = amount === null ? null : convert(amount, rate, swapped);
  return (
    <Section symbol={common.symbol} title={t('asset.sections.conversion')} hasData>
      <div className="flex items-center gap-2 text-xs">
        <label className="flex items-center gap-1">
          <span className="sr-only">{t('asset.sections.amountIn', { currency: from })}</span>
          <input
            value={text}
            inputMode="decimal"
            onChange={(e) => {
              if (/^[\d.,]*$/.test(e.target.value)) setText(e.target.value);
            }}
            className="w-28 rounded border border-edge bg-canvas px-2 py-1 font-mono text-ink"
            aria-label={t('asset.sections.amountIn', { currency: from })}
            data-testid="converter-amount"
          />
          <span className="text-muted">{from}</span>
        </label>
        <span className="text-subtle">=</span>
        <span className="font-mono text-ink" data-testid="converter-result">
          {result === null ? '--' : formatFixed(result, lang, conversionDigits(result))}
        </span>
        <span className="text-muted">{to}</span>
        <Button variant="ghost" size="sm" onClick={() => setSwapped((s) => !s)} title={t('asset.sections.swap')} aria-label={t('asset.sections.swap')}>
          <ArrowLeftRight className="h-3.5 w-3.5" aria-hidden />
        </Button>
      </div>
      <p className="mt-1 font-mono text-[11px] text-subtle">
        1 {base} = {formatFixed(rate, lang, 4)} {quote}
      </p>
    </Section>
  );
}
