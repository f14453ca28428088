// Each test starts from empty storage so keys never leak between cases.
import { afterEach } from 'vitest';
import { registerFeatures } from './app/register';

// The page registers every feature's texts and panel kinds at start; so does every test file.
registerFeatures();

afterEach(() => {
  try {
    localStorage.clear();
    sessionStorage.clear();
  } catch {
    /* storage may be stubbed out by a test */
  }
});
