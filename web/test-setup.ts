// Each test starts from empty storage so keys never leak between cases.
import { afterEach } from 'vitest';

afterEach(() => {
  try {
    localStorage.clear();
    sessionStorage.clear();
  } catch {
    /* storage may be stubbed out by a test */
  }
});

// jsdom has no ResizeObserver; the kit's anchored menus and popovers measure their trigger with it.
if (typeof globalThis.ResizeObserver === 'undefined') {
  globalThis.ResizeObserver = class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
}
