import { afterEach, describe, expect, it, vi } from 'vitest';
import { onPageEvent, sendPageEvent } from './pageEvents';

const stops: Array<() => void> = [];
afterEach(() => stops.splice(0).forEach((stop) => stop()));

describe('page events', () => {
  it('deliver the detail under the wire name, to listeners of any kind', () => {
    const typed = vi.fn();
    const raw = vi.fn((event: Event) => (event as CustomEvent).detail);
    stops.push(onPageEvent('vask:toast', typed));
    window.addEventListener('vask:toast', raw);
    stops.push(() => window.removeEventListener('vask:toast', raw));
    sendPageEvent('vask:toast', { kind: 'warn', message: 'Saved layout kept' });
    expect(typed).toHaveBeenCalledWith({ kind: 'warn', message: 'Saved layout kept' }, expect.any(Event));
    expect(raw).toHaveReturnedWith({ kind: 'warn', message: 'Saved layout kept' });
  });

  it('reach a listener until it stops, and hand over what a foreign sender attached', () => {
    const heard = vi.fn();
    const stop = onPageEvent('vask:focus-chat', heard);
    window.dispatchEvent(new CustomEvent('vask:focus-chat', { detail: 'not an object' }));
    stop();
    sendPageEvent('vask:focus-chat', { newTab: true });
    expect(heard.mock.calls.map(([detail]) => detail)).toEqual(['not an object']);
  });
});
