import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { RootErrorBoundary } from './RootErrorBoundary';

const reportError = vi.fn();
vi.mock('../errorReporting/errorReporting', () => ({ reportError: (...args: unknown[]) => reportError(...args) }));

let broken = true;
function Flaky() {
  if (broken) throw new Error('render failed');
  return <p>recovered</p>;
}

describe('RootErrorBoundary', () => {
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
    reportError.mockClear();
    broken = true;
  });

  it('logs and reports the error with its scope, then renders the subtree again on Retry', () => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <RootErrorBoundary scope="dashboard-widget">
        <Flaky />
      </RootErrorBoundary>,
    );
    expect(screen.getByText('Widget error')).toBeTruthy();
    expect(consoleError.mock.calls.some((c) => c[0] === '[ErrorBoundary]')).toBe(true);
    expect(reportError).toHaveBeenCalledWith(
      expect.objectContaining({ message: 'render failed' }),
      expect.objectContaining({ tags: { boundary: 'dashboard-widget' }, contexts: { react: { componentStack: expect.any(String) } } }),
    );
    broken = false;
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(screen.getByText('recovered')).toBeTruthy();
  });

  it('uses a fallback given by the caller', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <RootErrorBoundary scope="x" fallback={(error) => <p>custom: {(error as Error).message}</p>}>
        <Flaky />
      </RootErrorBoundary>,
    );
    expect(screen.getByText('custom: render failed')).toBeTruthy();
  });
});
