import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { onPageEvent } from '../../foundation/events/pageEvents';
import type { ToolStep } from '../protocol/types';
import { setAnswerPinPort, type AnswerPinPort, type AnswerPinRequest } from '../store/answerPins';
import { StepRow } from './StepRow';

/** A port over a plain list, refusing what `refuse` names. */
function listPort(refuse?: string) {
  const pins: AnswerPinRequest[] = [];
  const listeners = new Set<() => void>();
  const changed = () => listeners.forEach((l) => l());
  const port: AnswerPinPort & { pins: AnswerPinRequest[] } = {
    pins,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    isPinned: (m, t) => pins.some((p) => p.sourceMessageId === m && p.sourceToolName === t),
    pin(request) {
      if (refuse) return { ok: false, duplicate: false, message: refuse };
      pins.push(request);
      changed();
      return { ok: true };
    },
    unpin(m, t) {
      pins.splice(pins.findIndex((p) => p.sourceMessageId === m && p.sourceToolName === t), 1);
      changed();
    },
  };
  return port;
}

const step = (output_preview: string): ToolStep => ({ tool: 'get_movers', displayName: 'Fetching market movers', status: 'completed', toolCallId: 'call-7', output_preview });

function openRow(s: ToolStep) {
  render(<StepRow step={s} />);
  fireEvent.click(screen.getByRole('button', { name: /movers/i }));
}

function collectToasts() {
  const toasts: string[] = [];
  const off = onPageEvent('vask:toast', (detail) => toasts.push(String((detail as { message: string }).message)));
  return { toasts, off };
}

// The test setup links the page's features; each case connects its own port or none.
beforeEach(() => setAnswerPinPort(null));
afterEach(() => {
  cleanup();
  setAnswerPinPort(null);
});

describe('step row pin action', () => {
  it('is hidden until the page connects pins', () => {
    openRow(step('[{"s":"AAPL"}]'));
    expect(screen.queryByRole('button', { name: 'Open as widget' })).toBeNull();
    act(() => setAnswerPinPort(listPort()));
    expect((screen.getByRole('button', { name: 'Open as widget' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('pins the parsed output under the row title, then unpins it', () => {
    const port = listPort();
    setAnswerPinPort(port);
    const { toasts, off } = collectToasts();
    openRow(step('{"movers":[{"s":"AAPL"}]}'));
    fireEvent.click(screen.getByRole('button', { name: 'Open as widget' }));
    expect(port.pins).toEqual([{ title: 'market movers', kind: 'table', payload: { movers: [{ s: 'AAPL' }] }, sourceMessageId: 'call-7', sourceToolName: 'get_movers' }]);
    fireEvent.click(screen.getByRole('button', { name: 'Unpin widget' }));
    expect(port.pins).toEqual([]);
    screen.getByRole('button', { name: 'Open as widget' });
    expect(toasts).toEqual(['Pinned to dashboard: market movers', 'Unpinned from dashboard: market movers']);
    off();
  });

  it('is disabled with a tooltip for output that is not pinnable', () => {
    setAnswerPinPort(listPort());
    openRow(step('{"price":1}'));
    const action = screen.getByRole('button', { name: 'Open as widget' }) as HTMLButtonElement;
    expect(action.disabled).toBe(true);
    expect(action.title).toBe('Generic outputs cannot be pinned yet');
  });

  it("shows the pin store's own refusal", () => {
    setAnswerPinPort(listPort('Cannot pin: payload exceeds 256 KiB cap.'));
    const { toasts, off } = collectToasts();
    openRow(step('[{"s":"AAPL"}]'));
    fireEvent.click(screen.getByRole('button', { name: 'Open as widget' }));
    expect(toasts).toEqual(['Cannot pin: payload exceeds 256 KiB cap.']);
    off();
  });
});
