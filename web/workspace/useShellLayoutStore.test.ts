import { describe, expect, it } from 'vitest';
import { runSessionEffect } from '../foundation/session/sessionEffects';
import { MemoryDock } from './testing/memoryDock';
import { useShellLayoutStore } from './useShellLayoutStore';

describe('the page layout store across accounts', () => {
  it('drops the dock at sign-out, so the next account starts with its own', () => {
    const dock = new MemoryDock();
    useShellLayoutStore.getState().attachDock(dock);
    expect(useShellLayoutStore.getState().dockApi).toBe(dock);
    runSessionEffect('signedOut');
    expect(useShellLayoutStore.getState().dockApi).toBeNull();
  });
});
