/** The session store's last sign-in failure, shown above the forms. */
import { useAuthStore } from '../../../foundation/session/authStore';

export function AuthErrorNote() {
  const error = useAuthStore((s) => s.error);
  if (!error) return null;
  return (
    <p role="alert" data-testid="auth-error" className="rounded-lg border border-red-500/30 bg-red-500/10 px-3 py-2 text-xs leading-relaxed text-red-300">
      {error}
    </p>
  );
}
