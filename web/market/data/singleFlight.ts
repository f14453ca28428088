/**
 * One pending promise per key: callers that ask while a load runs share it instead of sending
 * another request. The entry is released when the promise settles, success or failure.
 */
export interface SingleFlight<K> {
  run<T>(key: K, start: () => Promise<T>): Promise<T>;
  isRunning(key: K): boolean;
}

export function createSingleFlight<K = string>(): SingleFlight<K> {
  const pending = new Map<K, Promise<unknown>>();
  return {
    run<T>(key: K, start: () => Promise<T>): Promise<T> {
      const running = pending.get(key);
      if (running) return running as Promise<T>;
      let promise: Promise<T>;
      try {
        promise = start();
      } catch (error) {
        return Promise.reject(error);
      }
      const tracked = promise.finally(() => {
        if (pending.get(key) === tracked) pending.delete(key);
      });
      pending.set(key, tracked);
      return tracked;
    },
    isRunning: (key) => pending.has(key),
  };
}
