/** The gate's sign-in screen: the account screen in the requested mode, its "Back" to the welcome. */
import { SignInScreen as AccountSignInScreen } from '../../account/signin/components/SignInScreen';
import type { AuthMode } from '../../foundation/boot/gate';
import { useGateStore } from '../../foundation/boot/gateStore';

export default function SignInScreen({ mode }: { mode: AuthMode }) {
  const requestAuth = useGateStore((s) => s.requestAuth);
  const cancelAuth = useGateStore((s) => s.cancelAuth);
  return <AccountSignInScreen mode={mode} onModeChange={requestAuth} onBack={cancelAuth} />;
}
