/** Sign-in: the dialog host and the events that open and close the dialog (the screen loads on demand). */
export { AuthDialogHost } from './components/AuthDialogHost';
export { openAuthModal, closeAuthModal, OPEN_AUTH_MODAL_EVENT, CLOSE_AUTH_MODAL_EVENT } from './dialogEvents';
