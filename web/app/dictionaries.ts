/**
 * The texts of the start-up screens' features, registered before the first screen renders. The
 * main screen's features register theirs with the main screen's code (`mainScreen.ts`), and each
 * panel's come with its manifest.
 */
import { ACCOUNT_MANAGE_DICTIONARIES } from '../account/manage/i18n';
import { SIGNIN_DICTIONARIES, SIGNIN_NAMESPACE } from '../account/signin/i18n';
import { registerDictionaries } from '../foundation/i18n/dictionaries';
import { ONBOARDING_DICTIONARIES } from '../onboarding/i18n';

export function registerStartTexts(): void {
  registerDictionaries({ owner: 'account', dictionaries: ACCOUNT_MANAGE_DICTIONARIES });
  registerDictionaries({ owner: 'signin', namespace: SIGNIN_NAMESPACE, dictionaries: SIGNIN_DICTIONARIES });
  registerDictionaries({ owner: 'onboarding', dictionaries: ONBOARDING_DICTIONARIES });
}
