/**
 * The part of a streaming answer that is on screen. Runs on animation frames only while text is
 * waiting or the answer streams; a finished or stored answer shows whole.
 */
import { useEffect, useRef, useState } from 'react';
import { revealStep, type RevealState } from '../answers/reveal';

export function useReveal(text: string, streaming: boolean): string {
  // An answer that was never streaming (history) starts fully shown.
  const state = useRef<RevealState>({ shown: streaming ? 0 : text.length, carry: 0 });
  const [shown, setShown] = useState(state.current.shown);
  const textRef = useRef(text);
  textRef.current = text;

  useEffect(() => {
    if (!streaming) {
      state.current = { shown: text.length, carry: 0 };
      setShown(text.length);
      return;
    }
    let frame = 0;
    let last = performance.now();
    const tick = (now: number) => {
      const next = revealStep(state.current, textRef.current.length, now - last);
      last = now;
      state.current = next;
      setShown(next.shown);
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [streaming, text.length]);

  return streaming ? text.slice(0, shown) : text;
}
