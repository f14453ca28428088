// Each test starts from empty storage so keys never leak between cases.
import { afterEach } from 'vitest';
import { registerMainScreen } from './app/mainScreen';
import { registerFeatures } from './app/register';

// The page registers the start-up texts at start and the main screen's texts and panel kinds as
// that screen loads; every test file gets both.
registerFeatures();
registerMainScreen();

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
