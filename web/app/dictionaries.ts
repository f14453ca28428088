/**
 * Every feature's texts, registered once before the first screen renders. A feature with texts
 * adds one line here.
 */
import { ACCOUNT_MANAGE_DICTIONARIES } from '../account/manage/i18n';
import { SIGNIN_DICTIONARIES, SIGNIN_NAMESPACE } from '../account/signin/i18n';
import { registerDictionaries } from '../foundation/i18n/dictionaries';
import { WORKSPACE_DICTIONARIES } from '../workspace/i18n';

export function registerAllDictionaries(): void {
  registerDictionaries({ owner: 'account', dictionaries: ACCOUNT_MANAGE_DICTIONARIES });
  registerDictionaries({ owner: 'signin', namespace: SIGNIN_NAMESPACE, dictionaries: SIGNIN_DICTIONARIES });
  registerDictionaries({ owner: 'workspace', dictionaries: WORKSPACE_DICTIONARIES });
}
