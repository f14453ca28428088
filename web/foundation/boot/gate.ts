/** Which screen the root shows, decided from the session and the first-run flags. */

export type GateState = 'spinner:session-restore' | 'auth' | 'tour' | 'welcome' | 'template-pick' | 'main-shell';
export type AuthMode = 'login' | 'register';

export interface GateInputs {
  isInitialized: boolean;
  isAuthenticated: boolean;
  /** The sign-in screen was asked for (welcome buttons or the end of the tour). */
  authRequest: AuthMode | null;
  tourCompleted: boolean;
  deskPickerCompleted: boolean;
}

export function decideGate(inputs: GateInputs): GateState {
  if (!inputs.isInitialized) return 'spinner:session-restore';
  if (!inputs.isAuthenticated) {
    if (inputs.authRequest) return 'auth';
    if (!inputs.tourCompleted) return 'tour';
    return 'welcome';
  }
  if (!inputs.deskPickerCompleted) return 'template-pick';
  return 'main-shell';
}

export function bootLogLine(gate: GateState, apiUrl: string): string {
  return `[Vask:boot] ${gate} (api=${apiUrl})`;
}
