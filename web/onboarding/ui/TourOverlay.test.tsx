import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { usePaletteStore } from '../../workspace';
import { useTourStore } from '../store/useTourStore';
import { SHORTCUT_ADVANCE_MS } from './tourAdvance';
import { TourLayer, WELCOME_DELAY_MS } from './TourLayer';

function addAnchor(name: string, box: { top: number; left: number; width: number; height: number }) {
  const element = document.createElement('div');
  element.dataset.onboarding = name;
  element.getBoundingClientRect = () => ({ ...box, right: box.left + box.width, bottom: box.top + box.height, x: box.left, y: box.top, toJSON: () => ({}) });
  document.body.appendChild(element);
  return element;
}

const card = () => screen.getByTestId('tour-card');

beforeEach(() => {
  vi.useFakeTimers();
  useTourStore.setState({ status: 'idle', currentTourId: null, step: 0, completed: {} });
  usePaletteStore.setState({ open: false });
});
afterEach(() => {
  cleanup();
  act(() => useTourStore.getState().skip('click'));
  document.querySelectorAll('[data-onboarding]').forEach((el) => el.remove());
  vi.useRealTimers();
});

describe('tour targeting', () => {
  it('puts the card beside a present anchor and centres it when the anchor is missing', () => {
    addAnchor('watchlist-section', { top: 200, left: 20, width: 220, height: 300 });
    render(<TourLayer />);
    act(() => useTourStore.getState().start('watchlist'));
    expect(card().dataset.centred).toBe('false');
    expect(Number.parseFloat(card().style.left)).toBe(20 + 220 + 14);

    // The second step points at Explorer rows, which this screen does not have.
    act(() => fireEvent.click(screen.getByRole('button', { name: 'Next' })));
    expect(card().dataset.centred).toBe('true');
    expect(screen.getByText('Step 2 of 3')).toBeTruthy();
  });

  it('keeps a card for an anchor at the window edge inside the window', () => {
    addAnchor('cmdk-hint', { top: 4, left: window.innerWidth - 60, width: 224, height: 20 });
    useTourStore.setState({ status: 'running', currentTourId: 'watchlist', step: 2 });
    render(<TourLayer />);
    const left = Number.parseFloat(card().style.left);
    expect(left + 320).toBeLessThanOrEqual(window.innerWidth - 12);
    expect(Number.parseFloat(card().style.top)).toBe(4 + 20 + 14);
  });

  it('advances the shortcut step once the palette has been open 450 ms', () => {
    render(<TourLayer />);
    act(() => useTourStore.getState().start('welcome'));
    act(() => useTourStore.setState({ step: 3 }));
    act(() => usePaletteStore.setState({ open: true }));
    act(() => vi.advanceTimersByTime(SHORTCUT_ADVANCE_MS - 1));
    expect(useTourStore.getState().step).toBe(3);
    act(() => vi.advanceTimersByTime(1));
    expect(useTourStore.getState().step).toBe(4);
  });

  it('Escape skips and stores the tour as done', () => {
    render(<TourLayer />);
    act(() => useTourStore.getState().start('chat-advanced'));
    act(() => fireEvent.keyDown(window, { key: 'Escape' }));
    expect(useTourStore.getState()).toMatchObject({ status: 'idle', completed: { 'chat-advanced': true } });
    expect(localStorage.getItem('vask:tour:chat-advanced:v1')).toBe('done');
    expect(screen.queryByTestId('tour-card')).toBeNull();
  });
});

describe('the automatic welcome tour', () => {
  it.each([
    ['starts 1.2 s after the main screen, stored as done first', {}, true],
    ['waits out a welcome already done', { local: 'done' }, false],
    ['stays away after the introduction in this window', { session: '1' }, false],
  ])('%s', (_case, given: { local?: string; session?: string }, starts) => {
    if (given.local) {
      localStorage.setItem('vask:tour:welcome:v1', given.local);
      useTourStore.setState({ completed: { welcome: true } });
    }
    if (given.session) sessionStorage.setItem('vask:intro-completed', given.session);
    render(<TourLayer />);
    act(() => vi.advanceTimersByTime(WELCOME_DELAY_MS - 1));
    expect(useTourStore.getState().status).toBe('idle');
    act(() => vi.advanceTimersByTime(1));
    expect(useTourStore.getState().status).toBe(starts ? 'running' : 'idle');
    if (starts) expect(localStorage.getItem('vask:tour:welcome:v1')).toBe('done');
  });
});
