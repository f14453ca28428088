/** The screens behind the gate, each loaded on demand. */
import { lazyWithReload } from '../../foundation/boot/lazyModule';

export const WelcomeScreen = lazyWithReload(() => import('./WelcomeScreen'));
export const TourScreen = lazyWithReload(() => import('./TourScreen'));
export const SignInScreen = lazyWithReload(() => import('./SignInScreen'));
export const DeskPickerScreen = lazyWithReload(() => import('./DeskPickerScreen'));
export const MainShellScreen = lazyWithReload(() => import('../../workspace/MainShell'));
export const DeleteAccountScreen = lazyWithReload(() => import('./DeleteAccountScreen'));
