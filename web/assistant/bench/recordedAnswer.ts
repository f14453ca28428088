/**
 * A long recorded answer as the server streams it: tool steps, sources, then the answer text in
 * small pieces, suggestions, a disclaimer and the completion record. Built from a fixed seed so
 * every run measures the same bytes.
 */

const PARAGRAPHS = [
  '## Overview\n\nApple (AAPL) trades near its 50-day average after a **2.1%** gain this week, with volume running slightly above its 30-day mean. Breadth in large-cap tech improved as yields eased.',
  '### Valuation\n\n| Metric | AAPL | Sector median |\n|---|---|---|\n| P/E (ttm) | 29.4 | 24.1 |\n| EV/EBITDA | 22.7 | 17.9 |\n| FCF yield | 3.4% | 3.9% |\n| Net margin | 25.3% | 14.8% |',
  '- Services revenue keeps compounding at double digits and now carries a gross margin above 70%.\n- Hardware units are flat, but average selling prices rose on the Pro mix.\n- Buybacks retired roughly 2.5% of the float over the last four quarters.',
  '```python\n# 20-day realised volatility from daily closes\nimport math\nreturns = [math.log(b / a) for a, b in zip(closes, closes[1:])]\nvol = (sum(r * r for r in returns[-20:]) / 20) ** 0.5 * math.sqrt(252)\n```',
  '> Momentum is positive but extended: the RSI sits at 64 and price is 6% above the 200-day average, so pullbacks toward 182 would be the first support to watch.',
  '1. Watch the **December quarter** guide for Services growth.\n2. Track regulatory headlines on App Store fees in the EU.\n3. Compare the multiple with MSFT and GOOGL before adding exposure.',
];

export interface RecordedFrame {
  payload: Record<string, unknown> | '[DONE]';
}

/** Splits text into word-sized pieces, as a model streams tokens. */
function pieces(text: string): string[] {
  return text.match(/\s*\S+|\s+/g) ?? [];
}

/** The answer text of about `tokens` pieces. */
export function answerText(tokens: number): string {
  const out: string[] = [];
  let count = 0;
  for (let i = 0; count < tokens; i++) {
    const paragraph = PARAGRAPHS[i % PARAGRAPHS.length] as string;
    out.push(paragraph);
    count += pieces(paragraph).length;
  }
  return out.join('\n\n');
}

export function recordedFrames(tokens: number): RecordedFrame[] {
  const frames: RecordedFrame[] = [];
  const steps = [
    ['get_realtime_price', 'Price', { symbol: 'AAPL' }],
    ['get_stock_fundamentals', 'Fundamentals', { symbol: 'AAPL' }],
    ['get_news_for_ticker', 'News', { ticker: 'AAPL', limit: 10 }],
  ] as const;
  steps.forEach(([tool, displayName, args], i) => {
    frames.push({ payload: { toolStep: { tool, displayName, status: 'running', args, toolCallId: `call-${i}` } } });
  });
  steps.forEach(([tool, displayName], i) => {
    frames.push({ payload: { toolStep: { tool, displayName, status: 'completed', output_preview: '{"rows":[1,2,3]}', toolCallId: `call-${i}` } } });
  });
  frames.push({ payload: { type: 'processing' } });
  for (const piece of pieces(answerText(tokens))) frames.push({ payload: { content: piece } });
  frames.push({ payload: { type: 'sources', items: [{ url: 'https://www.sec.gov/cgi-bin/browse-edgar?company=apple', title: 'Apple 10-Q' }, { url: 'https://investor.apple.com/', title: 'Apple IR' }] } });
  frames.push({ payload: { structuredMetadata: { confidence: 'HIGH', followUpSuggestions: ['Compare with MSFT', 'Show the options flow'] } } });
  frames.push({ payload: { type: 'suggestions', items: ['Create a price alert for AAPL', 'Compare AAPL with its closest peers', 'What are the risks?'] } });
  frames.push({ payload: { type: 'disclaimer', text: 'Informational purposes only — not investment advice.' } });
  frames.push({ payload: { done: true, messageId: 'srv-bench', suggestions: ['Create a price alert for AAPL', 'Compare AAPL with its closest peers', 'What are the risks?'] } });
  frames.push({ payload: '[DONE]' });
  return frames;
}

/** The frames as the wire carries them: single-line data frames, a keep-alive comment now and then. */
export function recordedWire(tokens: number): string {
  return recordedFrames(tokens)
    .map((f, i) => `${i % 50 === 0 ? ': keep-alive\n\n' : ''}data: ${typeof f.payload === 'string' ? f.payload : JSON.stringify(f.payload)}\n\n`)
    .join('');
}
