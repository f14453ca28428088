/**
 * The decorative column beside the forms on wide windows: a moving ticker tape and a few quote
 * cards of the server's prices, and an example chat that types itself out. It has no function; its own error boundary keeps any
 * failure here from touching the forms.
 */
import { Sparkles } from 'lucide-react';
import { useEffect, useState } from 'react';
import { RootErrorBoundary } from '../../../foundation/boot/RootErrorBoundary';
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { formatChange, formatPrice, type ShowcaseQuote } from '../logic/showcaseQuotes';
import { useShowcaseQuotes } from './useShowcaseQuotes';
import './signin.css';

const TYPE_STEP_MS = 28;
const PAUSE_MS = 5000;

function changeClass(changePercent: number): string {
  return changePercent >= 0 ? 'text-emerald-400' : 'text-rose-400';
}

function Tape({ quotes, reverse }: { quotes: ShowcaseQuote[]; reverse?: boolean }) {
  const items = [...quotes, ...quotes];
  return (
    <div className="overflow-hidden [mask-image:linear-gradient(90deg,transparent,black_12%,black_88%,transparent)]">
      <div className={`vask-signin-tape flex gap-6 ${reverse ? 'reverse' : ''}`}>
        {items.map((q, i) => (
          <span key={`${q.symbol}-${i}`} data-symbol={q.symbol} className="flex items-baseline gap-2 whitespace-nowrap font-mono text-xs">
            <span className="font-semibold text-ink">{q.symbol}</span>
            <span className="text-muted">{formatPrice(q.price)}</span>
            <span className={changeClass(q.changePercent)}>{formatChange(q.changePercent)}</span>
          </span>
        ))}
      </div>
    </div>
  );
}

function QuoteCard({ quote }: { quote: ShowcaseQuote }) {
  const width = Math.min(100, Math.abs(quote.changePercent) * 25 + 8);
  return (
    <div className="rounded-xl border border-edge bg-canvas/60 p-3.5" data-quote-card={quote.symbol}>
      <div className="flex items-center justify-between">
        <span className="font-mono text-xs font-semibold text-ink">{quote.symbol}</span>
        <span className={`font-mono text-[11px] ${changeClass(quote.changePercent)}`}>{formatChange(quote.changePercent)}</span>
      </div>
      <div className="mt-1.5 font-mono text-lg tabular-nums text-ink">{formatPrice(quote.price)}</div>
      <div className="mt-2 h-1 rounded-full bg-edge">
        <div
          className={`h-1 rounded-full transition-all duration-700 ${quote.changePercent >= 0 ? 'bg-emerald-500/70' : 'bg-rose-500/70'}`}
          style={{ width: `${width}%` }}
        />
      </div>
    </div>
  );
}

/** How much of the answer shows: grows character by character, pauses, starts over. */
function useTypedLength(total: number): number {
  const [shown, setShown] = useState(0);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout>;
    let count = 0;
    const step = () => {
      count = count >= total ? 0 : count + 2;
      setShown(Math.min(count, total));
      timer = setTimeout(step, count >= total ? PAUSE_MS : TYPE_STEP_MS);
    };
    timer = setTimeout(step, 800);
    return () => clearTimeout(timer);
  }, [total]);
  return shown;
}

function ExampleChat() {
  const t = useTranslation();
  const answer = t('signin.showcase.answer');
  const shown = useTypedLength(answer.length);
  return (
    <div className="flex flex-col gap-3 rounded-2xl border border-edge bg-canvas/70 p-4 shadow-2xl shadow-black/40">
      <div className="ml-auto max-w-[80%] rounded-2xl rounded-br-md bg-accent/15 px-3.5 py-2 text-xs text-ink">{t('signin.showcase.question')}</div>
      <div className="flex gap-2.5">
        <div className="flex h-7 w-7 shrink-0 items-center justify-center rounded-lg border border-accent/30 bg-accent/10 text-accent">
          <Sparkles className="h-3.5 w-3.5" aria-hidden />
        </div>
        <div className="min-h-[4.5rem] flex-1">
          <div className="mb-1 text-[11px] font-medium text-muted">{t('signin.showcase.assistant')}</div>
          <p className="text-xs leading-relaxed text-zinc-300">
            {shown === 0 ? <span className="text-subtle">{t('signin.showcase.thinking')}</span> : answer.slice(0, shown)}
            {shown > 0 && shown < answer.length && <span className="ml-0.5 inline-block h-3 w-1.5 animate-pulse bg-accent/70 align-middle" />}
          </p>
        </div>
      </div>
    </div>
  );
}

function Showcase() {
  const t = useTranslation();
  const quotes = useShowcaseQuotes();
  return (
    <aside aria-hidden data-testid="signin-showcase" className="relative flex flex-1 flex-col justify-center gap-7 overflow-hidden border-l border-edge bg-panel/40 px-12 py-10">
      <div
        className="pointer-events-none absolute inset-0"
        style={{ background: 'radial-gradient(ellipse 70% 50% at 70% 20%, rgba(212,169,74,0.08), transparent 70%)' }}
      />
      {/* Market figures only as the server gives them: without its quotes the column shows none. */}
      {quotes.length > 0 && (
        <>
          <div className="relative flex items-center gap-2 text-[11px] font-medium uppercase tracking-widest text-muted">
            <span className="h-1.5 w-1.5 animate-pulse rounded-full bg-emerald-400" />
            {t('signin.showcase.live')}
          </div>
          <div className="relative flex flex-col gap-3" data-testid="showcase-tape">
            <Tape quotes={quotes} />
            <Tape quotes={[...quotes].reverse()} reverse />
          </div>
          <div className="relative grid grid-cols-3 gap-3">
            {quotes.slice(0, 6).map((q) => (
              <QuoteCard key={q.symbol} quote={q} />
            ))}
          </div>
        </>
      )}
      <div className="vask-signin-rise relative">
        <ExampleChat />
      </div>
    </aside>
  );
}

export function MarketShowcase() {
  return (
    <RootErrorBoundary scope="signin-showcase" fallback={() => null}>
      <Showcase />
    </RootErrorBoundary>
  );
}
