import { useEffect } from 'react';

/** Escape closes a notice only when it may be dismissed; otherwise the key is swallowed. */
export function useEscapeToDismiss(dismissible: boolean, onDismiss: () => void): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      if (dismissible) onDismiss();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [dismissible, onDismiss]);
}
