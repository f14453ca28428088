import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { readEarnings } from '../logic/earnings';
import { readFundamentals } from '../logic/stockReaders';
import type { SectionCommon } from './common';
import { EarningsSection } from './EarningsSection';
import { ReportedFacts, ReportedPeriods } from './ReportedFactsSections';

afterEach(cleanup);

const common: SectionCommon = { symbol: 'ACME', decimals: 2, loading: false, analyze: () => {} };
const idle = { loading: false, error: false, onRetry: () => {} };

const statement = (end: string, unit: string) => ({ startDate: null, endDate: end, currency: 'USD', fiscalYear: '2026', fields: { revenue: { sourceField: 'Revenues', unit } } });
const v1 = (end: string, unit: string) => ({ version: 1, epsBasis: { basicEps: 'basic', dilutedEps: 'diluted' }, fcfBasis: 'x', income: statement(end, unit), cashFlow: null, balance: null });

describe('stock data sections', { timeout: 20000 }, () => {
  it('shows a version 2 period with its values and every provenance part "Not reported"', () => {
    const data = readFundamentals({ financials: [{ period: 'Q3', endDate: '2026-09-30', revenue: 5000, basicEps: 1.1, evidence: { ...v1('2026-09-30', 'USD'), version: 2 } }] });
    render(<ReportedPeriods common={common} data={data} {...idle} />);
    const table = screen.getByTestId('reported-periods');
    expect(within(table).getByText('Income · End: Not reported · Start: Not reported · Currency: Not reported')).toBeTruthy();
    const eps = within(table).getByText('EPS').closest('tr') as HTMLElement;
    expect(eps.textContent).toContain('1.1');
    expect(eps.textContent).toContain('Unit / scale: Not reported · Currency: Not reported · EPS basis: Not reported');
    expect(within(table).getByText('5000')).toBeTruthy();
  });

  it('draws no revenue chart when two periods report revenue in different units, and one when they agree', () => {
    const periods = (unit: string) => [
      { period: 'Q2', endDate: '2026-06-30', revenue: 110, evidence: v1('2026-06-30', 'USD') },
      { period: 'Q1', endDate: '2026-03-31', revenue: 100, evidence: v1('2026-03-31', unit) },
    ];
    const { unmount } = render(<ReportedFacts common={common} data={readFundamentals({ financials: periods('USD thousands') })} onAsk={() => {}} />);
    expect(screen.queryByRole('img', { name: /Revenue, dated facts/ })).toBeNull();
    unmount();
    render(<ReportedFacts common={common} data={readFundamentals({ financials: periods('USD') })} onAsk={() => {}} />);
    const chart = screen.getByRole('img', { name: 'Revenue, dated facts · USD' });
    expect(chart.querySelectorAll('circle')).toHaveLength(2);
    expect(chart.querySelector('path, line, polyline')).toBeNull();
  });

  it('sends the reported-facts question of the clicked period', () => {
    const onAsk = vi.fn();
    const financials = [
      { period: 'Q2', endDate: '2026-06-30', revenue: 110, evidence: v1('2026-06-30', 'USD') },
      { period: 'Q1', endDate: '2026-03-31', revenue: 100, evidence: v1('2026-03-31', 'USD') },
    ];
    render(<ReportedFacts common={common} data={readFundamentals({ financials })} onAsk={onAsk} />);
    fireEvent.click(screen.getByText('Q1'));
    expect(onAsk).toHaveBeenCalledWith('Analyze ACME Q1', expect.stringContaining('raw period Q1: Income · End: 2026-03-31'));
  });

  it('shows a legacy earnings row with EPS 0 as "Not reported", with the legacy note and the unidentified-estimate line', () => {
    const view = readEarnings({ history: [{ date: '2026-05-01', fiscalPeriod: 'Q1', fiscalYear: 2026, epsActual: 0, revenueActual: 0 }], nextEarnings: null });
    render(<EarningsSection common={common} view={view} {...idle} filings={[]} filingsState={idle} onAsk={() => {}} />);
    const section = screen.getByTestId('earnings-section');
    const row = within(section).getByText('2026-05-01').closest('tr') as HTMLElement;
    expect(within(row).getAllByText('Not reported')).toHaveLength(2);
    expect(within(section).getByText('Date (meaning not reported)')).toBeTruthy();
    expect(within(section).getByText('Not shown: estimate source not identified')).toBeTruthy();
    expect(within(section).getByText(/This response carries no evidence details/)).toBeTruthy();
    expect(within(section).getByText('No periodic reports returned.')).toBeTruthy();
  });

  it('shows the inline failure with Retry when earnings fail', () => {
    const onRetry = vi.fn();
    render(<EarningsSection common={common} view={undefined} loading={false} error onRetry={onRetry} filings={undefined} filingsState={idle} onAsk={() => {}} />);
    fireEvent.click(within(screen.getByTestId('earnings-section')).getAllByText('Retry')[0]!);
    expect(onRetry).toHaveBeenCalledOnce();
  });
});
