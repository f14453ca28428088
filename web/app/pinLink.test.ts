import { describe, expect, it } from 'vitest';
import { createPinsStore } from '../dashboard/store/pinsStore';
import { createDashboardPinPort } from './featureLinks';

function memoryPins() {
  let text: string | null = null;
  return createPinsStore({ storage: { read: () => text, write: (json) => void (text = json) }, now: () => 42 });
}

describe("answers' pins over the dashboard pin store", () => {
  it('pins, reports the duplicate, and unpins by source', () => {
    const store = memoryPins();
    const port = createDashboardPinPort(store);
    let changes = 0;
    const off = port.subscribe(() => changes++);
    const request = { title: 'movers', kind: 'table' as const, payload: [{ s: 'A' }], sourceMessageId: 'call-1', sourceToolName: 'get_movers' };
    expect(port.pin(request)).toEqual({ ok: true });
    expect(port.isPinned('call-1', 'get_movers')).toBe(true);
    expect(port.isPinned('call-1', 'get_quotes')).toBe(false);
    expect(port.pin(request)).toEqual({ ok: false, duplicate: true });
    port.unpin('call-1', 'get_movers');
    expect(store.getState().pins).toEqual([]);
    expect(changes).toBe(2);
    off();
  });

  it.each([
    ['over the cap', 'x'.repeat(270_000), 'Cannot pin: payload exceeds 256 KiB cap.'],
    ['not serialisable', { n: 1n }, 'Cannot pin: payload is not serializable.'],
  ])("refuses a payload %s with the store's message", (_name, payload, message) => {
    const port = createDashboardPinPort(memoryPins());
    expect(port.pin({ title: 't', kind: 'json', payload })).toEqual({ ok: false, duplicate: false, message });
  });
});
