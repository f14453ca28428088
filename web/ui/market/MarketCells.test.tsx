import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ChangeCell, CompactAmountCell, TimeAgoCell } from './MarketCells';

afterEach(cleanup);

describe('market cells', () => {
  it.each([
    [{ change: 1.5, percent: 0.8 }, 'up', 'text-emerald-400', '+1.50 (+0.80%)'],
    [{ change: -1.5, percent: -0.8 }, 'down', 'text-red-400', '-1.50 (-0.80%)'],
    [{ change: 0, percent: 0 }, 'flat', 'text-muted', '0.00 (0.00%)'],
    // A cheap stock: the absolute move rounds to zero but the percent does not.
    [{ change: 0.001, percent: 0.5 }, 'up', 'text-emerald-400', '0.00 (+0.50%)'],
    [{ change: -0.25 }, 'down', 'text-red-400', '-0.25'],
  ])('%o is %s', (props, direction, colour, text) => {
    const { container } = render(<ChangeCell {...props} />);
    const cell = container.firstElementChild as HTMLElement;
    expect(cell.dataset.direction).toBe(direction);
    expect(cell.className).toContain(colour);
    expect(cell.textContent).toBe(text);
  });

  it.each([
    [1_250_000_000, '1.25B'],
    [-3_400_000, '-3.40M'],
    [0, '--'],
    [undefined, '--'],
  ])('compact amount %s reads %s', (value, text) => {
    const { container } = render(<CompactAmountCell value={value} />);
    expect(container.textContent).toBe(text);
  });

  it('shows the time ago with the exact moment machine-readable', () => {
    const now = Date.parse('2026-03-02T12:00:00Z');
    const { container } = render(<TimeAgoCell value="2026-03-02T10:00:00Z" now={now} />);
    const time = container.querySelector('time');
    expect(time?.getAttribute('dateTime')).toBe('2026-03-02T10:00:00.000Z');
    expect(time?.textContent).toBe('2 hr. ago');
  });
});
