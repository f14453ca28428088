/** A copy action that shows "Copied" for a moment; failures stay silent. */
import { useCallback, useEffect, useRef, useState } from 'react';
import { copyText } from './clipboard';

export function useCopied(durationMs: number): [boolean, (text: string) => void] {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);
  const copy = useCallback(
    (text: string) => {
      void copyText(text).then((ok) => {
        if (!ok) return;
        setCopied(true);
        if (timer.current) clearTimeout(timer.current);
        timer.current = setTimeout(() => setCopied(false), durationMs);
      });
    },
    [durationMs],
  );
  return [copied, copy];
}
