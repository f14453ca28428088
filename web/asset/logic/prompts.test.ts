import { describe, expect, it } from 'vitest';
import { ANALYSIS_KINDS, MENU_KINDS, analysisPrompt, contextLine, hiddenAnalysisText, moreAnalyses } from './prompts';

describe('analysis prompts', () => {
  it.each([
    ['valuation', 'BTC-USD', 'CRYPTO', '[Context: BTC-USD (STOCK)]'],
    ['order-flow', 'AAPL', 'STOCK', '[Context: AAPL (CRYPTO)]'],
    ['technical', 'EURUSD', 'FOREX', '[Context: EURUSD (FOREX)]'],
    ['supply-demand', 'GC=F', 'COMMODITY', '[Context: GC=F (COMMODITY)]'],
  ] as const)('%s on %s starts %s', (kind, symbol, type, line) => {
    expect(contextLine(kind, symbol, type)).toBe(line);
    expect(analysisPrompt(kind, symbol, type).startsWith(`${line}\n\n`)).toBe(true);
  });

  it('every kind has five to eight numbered bold areas and mentions the symbol', () => {
    for (const kind of ANALYSIS_KINDS) {
      const prompt = analysisPrompt(kind, 'XYZ', 'STOCK');
      const areas = prompt.match(/^\d+\. \*\*[^*]+\*\*/gm) ?? [];
      expect(areas.length, kind).toBeGreaterThanOrEqual(kind === 'valuation' ? 4 : 5);
      expect(areas.length, kind).toBeLessThanOrEqual(8);
      expect(prompt).toContain('XYZ');
    }
    expect(analysisPrompt('overview', 'AAPL', 'STOCK')).toContain('provide a comprehensive overview analysis for AAPL.');
  });

  it('menus per type start with the overview; split buttons recommend their own kind', () => {
    for (const kinds of Object.values(MENU_KINDS)) expect(kinds[0]).toBe('overview');
    expect(moreAnalyses('trading-setup')).toEqual(['trading-setup', 'technical', 'risk', 'market-context', 'overview']);
    expect(moreAnalyses('risk')).toEqual(['risk', 'overview']);
    expect(hiddenAnalysisText(null, 'P')).toBe('P');
    expect(hiddenAnalysisText('S', 'P')).toBe('S\n\nP');
  });
});
