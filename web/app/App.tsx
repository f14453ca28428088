/**
 * The page's root: the connectivity banner, then the application behind its gate and the update
 * banner, inside the root error boundary. The account-deletion address gets its stand-alone page instead.
 * The sign-in dialog host sits under both, so any page can open the dialog.
 */
import { Suspense, useEffect } from 'react';
import { AuthDialogHost } from '../account/signin';
import { AppGate } from './AppGate';
import { RootErrorBoundary } from '../foundation/boot/RootErrorBoundary';
import type { RootRoute } from '../foundation/boot/route';
import { DeleteAccountScreen } from './screens';
import { ConnectivityBanner } from '../foundation/connectivity/ConnectivityBanner';
import { startConnectivityMonitor } from '../foundation/connectivity/connectivityMonitor';
import { UpdateBanner } from '../foundation/updates/UpdateBanner';

export function App({ route }: { route: RootRoute }) {
  useEffect(() => startConnectivityMonitor(), []);

  return (
    <RootErrorBoundary scope="root">
      {route === 'delete-account' ? (
        <Suspense fallback={null}>
          <DeleteAccountScreen />
        </Suspense>
      ) : (
        <>
          <ConnectivityBanner />
          <AppGate />
          <UpdateBanner />
        </>
      )}
      <AuthDialogHost />
    </RootErrorBoundary>
  );
}
