/**
 * One section's reply: requested when `key` is set, read once per answer, with a Retry that asks
 * again. Answers to an earlier key are dropped.
 */
import { useCallback, useEffect, useState } from 'react';

export type ReplyState<T> = { status: 'idle' } | { status: 'loading' } | { status: 'loaded'; data: T } | { status: 'error' };

export function useReply<T>(key: string | null, load: (key: string) => Promise<unknown>, read: (reply: unknown) => T | null): { state: ReplyState<T>; retry: () => void } {
  const [state, setState] = useState<ReplyState<T>>({ status: 'idle' });
  const [attempt, setAttempt] = useState(0);
  useEffect(() => {
    if (key === null) return;
    let current = true;
    setState({ status: 'loading' });
    load(key).then(
      (reply) => {
        if (!current) return;
        const data = read(reply);
        setState(data === null ? { status: 'error' } : { status: 'loaded', data });
      },
      () => {
        if (current) setState({ status: 'error' });
      },
    );
    return () => {
      current = false;
    };
    // The loaders are fixed per section; the key and the attempt decide when to ask.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, attempt]);
  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  return { state, retry };
}
