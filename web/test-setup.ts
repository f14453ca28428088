// Each test starts from empty storage so keys never leak between cases.
import { afterEach } from 'vitest';
import { registerAllDictionaries } from './app/dictionaries';

// The page registers every feature's texts at start; so does every test file.
registerAllDictionaries();

afterEach(() => {
  try {
    localStorage.clear();
    sessionStorage.clear();
  } catch {
    /* storage may be stubbed out by a test */
  }
});
