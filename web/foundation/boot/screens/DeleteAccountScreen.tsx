/** Stand-in for the stand-alone account-deletion page. */
import { useTranslation } from '../../i18n/useTranslation';
import { ScreenFrame } from './ScreenFrame';

export default function DeleteAccountScreen() {
  const t = useTranslation();
  return (
    <ScreenFrame testId="screen-delete-account">
      <h1 className="text-xl font-semibold tracking-tight">{t('system.deleteAccount')}</h1>
    </ScreenFrame>
  );
}
