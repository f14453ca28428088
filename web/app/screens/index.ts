/** The screens behind the gate, each loaded on demand. */
import { lazyWithReload } from '../../foundation/boot/lazyModule';
import { preloadBundledPanels } from '../../foundation/panels/registry';

export const WelcomeScreen = lazyWithReload(() => import('./WelcomeScreen'));
export const TourScreen = lazyWithReload(() => import('./TourScreen'));
export const SignInScreen = lazyWithReload(() => import('./SignInScreen'));
export const DeskPickerScreen = lazyWithReload(() => import('./DeskPickerScreen'));
// The panels that come with the main screen load beside it, so the dock shows them at once.
export const MainShellScreen = lazyWithReload(async () => {
  const [shell] = await Promise.all([import('../../workspace/MainShell'), preloadBundledPanels()]);
  return shell;
});
export const DeleteAccountScreen = lazyWithReload(() => import('./DeleteAccountScreen'));
