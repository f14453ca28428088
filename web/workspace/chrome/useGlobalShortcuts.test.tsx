import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { usePaletteStore } from '../palette/usePaletteStore';
import { useShortcutSheetStore } from './shortcutSheetStore';
import { useGlobalShortcuts } from './useGlobalShortcuts';

const stopStreamingAnswer = vi.fn();
vi.mock('./chatControls', () => ({ FOCUS_CHAT_DELAY_MS: 30, stopStreamingAnswer: () => stopStreamingAnswer(), openNewChatTab: vi.fn() }));

function Host({ children }: { children?: React.ReactNode }) {
  useGlobalShortcuts();
  return <>{children}</>;
}

function pressEscape(target: EventTarget = document.body) {
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
  });
}

beforeEach(() => {
  stopStreamingAnswer.mockClear();
  usePaletteStore.getState().closePalette();
  useShortcutSheetStore.getState().closeSheet();
});
afterEach(() => cleanup());

describe('Escape on the main screen', () => {
  it('stops a streaming answer when nothing else is open', () => {
    render(<Host />);
    pressEscape();
    expect(stopStreamingAnswer).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a dialog is open', <div role="dialog" aria-modal="true" />],
    ['a popover is open', <div data-vask-overlay="" />],
  ])('leaves the answer alone while %s', (_, overlay) => {
    render(<Host>{overlay}</Host>);
    pressEscape();
    expect(stopStreamingAnswer).not.toHaveBeenCalled();
  });

  it('leaves the answer alone when an inner handler took the key', () => {
    const { getByRole } = render(
      <Host>
        <input aria-label="field" onKeyDown={(e) => e.key === 'Escape' && e.preventDefault()} />
      </Host>,
    );
    pressEscape(getByRole('textbox'));
    expect(stopStreamingAnswer).not.toHaveBeenCalled();
  });

  it('closes the sheet first, then the palette, before anything else', () => {
    render(<Host />);
    act(() => {
      usePaletteStore.getState().openPalette('aapl');
      useShortcutSheetStore.getState().openSheet();
    });
    pressEscape();
    expect([useShortcutSheetStore.getState().open, usePaletteStore.getState().open]).toEqual([false, true]);
    pressEscape();
    expect(usePaletteStore.getState()).toMatchObject({ open: false, query: '' });
    expect(stopStreamingAnswer).not.toHaveBeenCalled();
  });
});
