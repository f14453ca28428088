import { act, fireEvent, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { showToast } from './showToast';
import { ToastHost } from './ToastHost';
import { addToast, effectiveTtl, parseToastRequest } from './toastQueue';

afterEach(cleanup);

describe('toast requests', () => {
  it.each([
    [{ kind: 'success', message: 'Saved' }, { kind: 'success', message: 'Saved', ttl: undefined }],
    [{ kind: 'bogus', message: 'Hi', ttl: 100 }, { kind: 'info', message: 'Hi', ttl: 100 }],
    [{ kind: 'error' }, null],
    [{ kind: 'error', message: '   ' }, null],
    ['text', null],
    [null, null],
  ])('%j → %j', (detail, expected) => {
    expect(parseToastRequest(detail)).toEqual(expected);
  });

  it.each([
    [undefined, 4000],
    [0, 4000],
    [-5, 4000],
    [Number.NaN, 4000],
    [1500, 1500],
  ])('ttl %s lives %i ms', (ttl, expected) => {
    expect(effectiveTtl(ttl)).toBe(expected);
  });

  it('keeps the newest three', () => {
    let list = addToast([], { kind: 'info', message: 'a' }, 1, 0);
    for (const [i, m] of ['b', 'c', 'd'].entries()) list = addToast(list, { kind: 'info', message: m }, i + 2, 0);
    expect(list.map((t) => t.message)).toEqual(['b', 'c', 'd']);
  });
});

describe('toast host', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('shows raised toasts, drops the oldest past three and expires each after its time', () => {
    render(<ToastHost />);
    act(() => {
      showToast({ kind: 'success', message: 'one' });
      showToast({ kind: 'info', message: 'two', ttl: 1000 });
      showToast({ kind: 'warn', message: 'three' });
      showToast({ kind: 'error', message: 'four' });
    });
    expect(screen.queryByText('one')).toBeNull();
    expect(screen.getByText('four').closest('[data-kind]')?.getAttribute('data-kind')).toBe('error');
    act(() => vi.advanceTimersByTime(1250));
    expect(screen.queryByText('two')).toBeNull();
    expect(screen.getByText('three')).toBeTruthy();
    act(() => vi.advanceTimersByTime(3000));
    expect(screen.queryByText('three')).toBeNull();
    expect(screen.queryByText('four')).toBeNull();
  });

  it('removes a toast with its dismiss button', () => {
    render(<ToastHost />);
    act(() => showToast({ kind: 'info', message: 'hello' }));
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByText('hello')).toBeNull();
  });
});
