/** The error toast text for a pin the store refused, in the interface language. */
import { translate } from '../../foundation/i18n/translate';
import type { AddPinResult } from '../store/pinsStore';

export function pinRefusalText(result: AddPinResult): string | null {
  if (result.ok || result.reason === 'duplicate') return null;
  return result.reason === 'too-large' ? translate('dashboard.pinTooLarge', { n: result.capKiB }) : translate('dashboard.pinNotSerializable');
}
