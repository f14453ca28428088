/** The account feature's public face for other features: sign-in and account management. */
export { openAuthModal, closeAuthModal } from './signin';
export { AddEmailBanner } from './manage/AddEmailBanner';
export { DeleteAccountDialog } from './manage/DeleteAccountDialog';
export { LogOutDialog } from './manage/LogOutDialog';
