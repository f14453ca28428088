/** The API layer's two user-facing texts, in the current interface language. */
import { translate } from '../i18n/translate';

export function genericFailureText(): string {
  return translate('portfolio.error.network.body');
}

export function offlineText(): string {
  return translate('system.offline');
}
