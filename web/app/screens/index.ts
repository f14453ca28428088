/** The screens behind the gate, each loaded on demand. */
import { lazyWithReload } from '../../foundation/boot/lazyModule';

export const WelcomeScreen = lazyWithReload(() => import('./WelcomeScreen'));
export const TourScreen = lazyWithReload(() => import('./TourScreen'));
export const SignInScreen = lazyWithReload(() => import('./SignInScreen'));
export const DeskPickerScreen = lazyWithReload(() => import('./DeskPickerScreen'));
// The main screen's texts and panel kinds load beside its code and are registered before it
// renders; the panels that come with it load too, so the dock shows them at once. The chat
// column's code is not part of it: the column loads it after the screen's first frame.
export const MainShellScreen = lazyWithReload(async () => {
  const [shell, mainScreen] = await Promise.all([import('../../workspace/MainShell'), import('../mainScreen')]);
  await mainScreen.prepareMainScreen();
  return shell;
});
export const DeleteAccountScreen = lazyWithReload(() => import('./DeleteAccountScreen'));
