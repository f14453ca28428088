/** Folds columns for narrow windows: once at start and 150 ms after each resize. */
import { useEffect } from 'react';
import { useShellLayoutStore } from '../useShellLayoutStore';

export const AUTO_COLLAPSE_DEBOUNCE_MS = 150;

export function useAutoCollapse(): void {
  useEffect(() => {
    useShellLayoutStore.getState().autoCollapse(window.innerWidth);
    let timer: ReturnType<typeof setTimeout> | null = null;
    const onResize = () => {
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(() => useShellLayoutStore.getState().autoCollapse(window.innerWidth), AUTO_COLLAPSE_DEBOUNCE_MS);
    };
    window.addEventListener('resize', onResize);
    return () => {
      if (timer !== null) clearTimeout(timer);
      window.removeEventListener('resize', onResize);
    };
  }, []);
}
