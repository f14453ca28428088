/**
 * One provider flow per button group (the screen, the dialog), alive while the group is shown.
 * The flow forgets its attempt when the page switches from signed out to signed in.
 */
import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { useAuthStore } from '../../../foundation/session/authStore';
import { registerSessionEffects } from '../../../foundation/session/sessionEffects';
import { pageFlowDeps } from './flowDeps';
import { createProviderFlow, IDLE_FLOW_STATE, type ButtonGroupMode, type ProviderFlow, type ProviderFlowState } from './providerFlow';

const noFlow = {
  subscribe: () => () => {},
  getState: () => IDLE_FLOW_STATE,
};

export function useProviderFlow(mode: ButtonGroupMode): { flow: ProviderFlow | null; state: ProviderFlowState } {
  const modeRef = useRef(mode);
  modeRef.current = mode;
  const [flow, setFlow] = useState<ProviderFlow | null>(null);

  useEffect(() => {
    const created = createProviderFlow(pageFlowDeps(), () => modeRef.current);
    setFlow(created);
    // Only the step from signed out to signed in ends an attempt, not a change of account.
    let signedIn = useAuthStore.getState().isAuthenticated;
    const unsubscribe = registerSessionEffects({
      sessionApplied: () => {
        if (!signedIn) created.signedIn();
        signedIn = true;
      },
      signedOut: () => {
        signedIn = false;
      },
    });
    return () => {
      unsubscribe();
      created.dispose();
    };
  }, []);

  const source = flow ?? noFlow;
  const state = useSyncExternalStore(source.subscribe, source.getState);
  return { flow, state };
}
