/** A bounded queue of calls made before an SDK is ready; replayed once it is. */

export interface CallQueue<T> {
  /** Returns false when the queue is full and the call was dropped. */
  push(call: (target: T) => void): boolean;
  drain(target: T): void;
  clear(): void;
  readonly size: number;
}

export const SDK_QUEUE_LIMIT = 40;

export function createCallQueue<T>(limit: number = SDK_QUEUE_LIMIT): CallQueue<T> {
  let calls: Array<(target: T) => void> = [];
  return {
    push(call) {
      if (calls.length >= limit) return false;
      calls.push(call);
      return true;
    },
    drain(target) {
      const pending = calls;
      calls = [];
      for (const call of pending) {
        try {
          call(target);
        } catch {
          /* one failing call does not stop the rest */
        }
      }
    },
    clear() {
      calls = [];
    },
    get size() {
      return calls.length;
    },
  };
}
