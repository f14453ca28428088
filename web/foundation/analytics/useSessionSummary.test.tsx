import { act, render } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useSessionSummary } from './useSessionSummary';

function Panel({ emit, onReady }: { emit: () => void; onReady: (count: (name: string) => void) => void }) {
  const count = useSessionSummary('portfolio', () => ({ brokerConnected: false }), ['row_opened'], emit);
  onReady(count);
  return null;
}

describe('useSessionSummary', () => {
  it.each([
    ['the window loses focus', (close: () => void) => {
      act(() => {
        window.dispatchEvent(new Event('blur'));
      });
      close();
    }],
    ['the panel closes', (close: () => void) => close()],
  ])('records once when %s', (_name, finish) => {
    const emit = vi.fn();
    let count: (name: string) => void = () => {};
    const view = render(<Panel emit={emit} onReady={(c) => (count = c)} />);
    act(() => count('row_opened'));
    finish(() => view.unmount());
    expect(emit).toHaveBeenCalledTimes(1);
    expect(emit).toHaveBeenCalledWith('portfolio', 'session_summary', {
      row_opened: 1,
      brokerConnected: false,
      dwellMsBucket: '<1s',
    });
  });
});
