/**
 * The application root: decides on every state change which screen to show, logs each change of
 * screen once, and starts the boot services after its first render.
 */
import { Suspense, useDeferredValue, useEffect, useRef } from 'react';
import { AnnouncementLayer } from '../foundation/appConfig/AnnouncementLayer';
import { API_URL } from '../foundation/config/buildConfig';
import { useAuthStore } from '../foundation/session/authStore';
import { SESSION_KEYS } from '../foundation/storage/keys';
import { readString } from '../foundation/storage/storage';
import { ToastHost } from '../foundation/toasts/ToastHost';
import { BootScreen } from '../foundation/boot/BootScreen';
import { startBootServices } from '../foundation/boot/bootServices';
import { debugLog } from '../foundation/boot/debugLog';
import { isDeskPickerCompleted } from '../foundation/boot/deskPicker';
import { bootLogLine, decideGate, type GateState } from '../foundation/boot/gate';
import { useGateStore } from '../foundation/boot/gateStore';
import { RootErrorBoundary } from '../foundation/boot/RootErrorBoundary';
import { DeskPickerScreen, MainShellScreen, SignInScreen, TourScreen, WelcomeScreen } from './screens';

function useGateState(): GateState {
  const isInitialized = useAuthStore((s) => s.isInitialized);
  const isAuthenticated = useAuthStore((s) => s.isAuthenticated);
  const authRequest = useGateStore((s) => s.authRequest);
  const tourCompleted = useGateStore((s) => s.tourCompleted);
  // The desk step's flag lives in storage; finishing the step raises this to look again.
  useGateStore((s) => s.deskStepRevision);
  return decideGate({ isInitialized, isAuthenticated, authRequest, tourCompleted, deskPickerCompleted: isDeskPickerCompleted() });
}

function useBootLog(gate: GateState): void {
  const lastLogged = useRef<GateState | null>(null);
  useEffect(() => {
    if (lastLogged.current === gate) return;
    // Measured by the boot benchmark: navigation to the first screen the gate decides.
    if (lastLogged.current === null) performance.mark?.('first-gate-render');
    lastLogged.current = gate;
    console.info(bootLogLine(gate, API_URL));
    const { isInitialized, isAuthenticated } = useAuthStore.getState();
    debugLog('boot', 'shell detail', { api: API_URL, isInitialized, isAuthenticated });
  }, [gate]);
}

function GateScreen({ gate }: { gate: GateState }) {
  const authRequest = useGateStore((s) => s.authRequest);
  switch (gate) {
    case 'spinner:session-restore':
      return <BootScreen context="session-restore" onRetry={() => useAuthStore.getState().retrySessionRestore()} />;
    case 'auth':
      return <SignInScreen mode={authRequest ?? 'register'} />;
    case 'tour':
      return <TourScreen />;
    case 'welcome':
      return <WelcomeScreen />;
    case 'template-pick':
      return <DeskPickerScreen />;
    case 'main-shell':
      return <MainShellScreen />;
  }
}

const loadingScreen = <div className="h-full min-h-screen w-full bg-canvas" data-testid="screen-loading" />;

export function AppGate() {
  const gate = useGateState();
  useBootLog(gate);

  useEffect(() => startBootServices(), []);

  // A sign-in request is spent once a session exists; signing out later starts from the welcome.
  const isAuthenticated = useAuthStore((s) => s.isAuthenticated);
  useEffect(() => {
    if (isAuthenticated) useGateStore.getState().cancelAuth();
  }, [isAuthenticated]);

  // Fetch the likely next screens while the session is being restored. A remembered account is
  // most likely still signed in: its main screen alone is fetched, nothing competes with it.
  useEffect(() => {
    if (gate !== 'spinner:session-restore') return;
    const likelySignedIn = readString(SESSION_KEYS.user) !== null;
    for (const screen of likelySignedIn ? [MainShellScreen] : [WelcomeScreen, SignInScreen, MainShellScreen]) void screen.preload();
  }, [gate]);

  // The screen on show follows the gate, but a screen whose code is still loading is drawn only
  // once it has arrived; until then the previous one stays. Suspending into a fallback instead
  // would cost a blank frame and delay the reveal by React's fallback throttle.
  const shown = useDeferredValue(gate);

  return (
    <div data-gate={shown} className="h-full">
      <RootErrorBoundary scope="gate">
        <Suspense fallback={loadingScreen}>
          <GateScreen gate={shown} />
        </Suspense>
      </RootErrorBoundary>
      <AnnouncementLayer />
      <ToastHost />
    </div>
  );
}
