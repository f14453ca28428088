import { sendPageEvent } from '../events/pageEvents';
import { TOAST_EVENT, type ToastRequest } from './toastQueue';

/** Raises a toast from anywhere; the root's toast host shows it. */
export function showToast(request: ToastRequest): void {
  sendPageEvent(TOAST_EVENT, request);
}
