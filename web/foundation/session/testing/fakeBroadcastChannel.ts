/** An in-memory broadcast channel: messages reach every other open channel of the same name. */

type Listener = ((event: MessageEvent) => void) | null;

const open = new Set<FakeBroadcastChannel>();
export const posted: Array<{ name: string; data: unknown }> = [];

export class FakeBroadcastChannel {
  onmessage: Listener = null;

  constructor(readonly name: string) {
    open.add(this);
  }

  postMessage(data: unknown): void {
    posted.push({ name: this.name, data });
    const copy: unknown = structuredClone(data);
    for (const other of open) {
      if (other === this || other.name !== this.name) continue;
      queueMicrotask(() => other.onmessage?.(new MessageEvent('message', { data: copy })));
    }
  }

  close(): void {
    open.delete(this);
  }
}

export function resetBroadcastChannels(): void {
  open.clear();
  posted.length = 0;
}
