import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAssetNotesStore, type NotesApi } from './notesStore';

const api = vi.hoisted(() => ({}) as NotesApi);
vi.mock('./notesWiring', () => ({
  assetNotesStore: createAssetNotesStore({ api, newKey: () => 'key', now: () => 0, random: () => 0.1 }),
}));

const { NotesSection } = await import('./NotesSection');
const { assetNotesStore } = await import('./notesWiring');

const HOSTILE = '**bold** <img src=x onerror="window.__pwned=1"> <script>window.__pwned=2</script> [link](javascript:alert(1))';

afterEach(cleanup);
beforeEach(() => {
  assetNotesStore.getState().reset();
  Object.assign(api, {
    list: vi.fn(async () => ({ items: [{ id: '1', symbol: 'AAPL', content: HOSTILE, pinned: true, createdAt: '2026-03-01T00:00:00Z', updatedAt: '2026-03-01T00:00:00Z' }] })),
    create: vi.fn(async () => Promise.reject(new Error('offline'))),
    update: vi.fn(),
    togglePin: vi.fn(),
    remove: vi.fn(),
  });
});

describe('notes section', { timeout: 20000 }, () => {
  it('renders note markdown as inert text: no image, script or script link', async () => {
    render(<NotesSection symbol="AAPL" />);
    const body = await screen.findByTestId('note-body');
    await waitFor(() => expect(body.querySelector('strong')?.textContent).toBe('bold'), { timeout: 15000 });
    expect(body.querySelector('img, script')).toBeNull();
    expect(body.querySelector('a[href^="javascript"]')).toBeNull();
    expect((window as { __pwned?: number }).__pwned).toBeUndefined();
  });

  it('a failed save keeps the composer text', async () => {
    const user = userEvent.setup();
    render(<NotesSection symbol="AAPL" />);
    const composer = screen.getByTestId('note-composer');
    await user.type(composer, 'support at 180');
    await user.click(screen.getByTestId('note-save'));
    await waitFor(() => expect(api.create).toHaveBeenCalled());
    expect((composer as HTMLTextAreaElement).value).toBe('support at 180');
    expect(screen.getAllByTestId('note-item')).toHaveLength(1);
  });

  it('answers readiness and appends a prefill to an unsaved draft', async () => {
    const user = userEvent.setup();
    const answers: unknown[] = [];
    const listener = (event: Event) => answers.push((event as CustomEvent).detail);
    window.addEventListener('vask:asset-notes-readiness', listener);
    render(<NotesSection symbol="aapl" />);
    act(() => {
      window.dispatchEvent(new CustomEvent('vask:asset-notes-readiness', { detail: { symbol: 'AAPL', phase: 'request' } }));
    });
    window.removeEventListener('vask:asset-notes-readiness', listener);
    expect(answers.filter((a) => (a as { phase: string }).phase === 'ready')).toHaveLength(2);
    const composer = screen.getByTestId('note-composer') as HTMLTextAreaElement;
    await user.type(composer, 'draft');
    act(() => {
      window.dispatchEvent(new CustomEvent('vask:prefill-asset-note', { detail: { symbol: 'AAPL', content: 'from palette' } }));
      window.dispatchEvent(new CustomEvent('vask:prefill-asset-note', { detail: { symbol: 'MSFT', content: 'not mine' } }));
    });
    expect(composer.value).toBe('draft\n\nfrom palette');
  });
});
