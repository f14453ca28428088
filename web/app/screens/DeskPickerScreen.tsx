/** Stand-in for the first-run desk picker; the gate does not route here until it is built. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { ScreenFrame } from './ScreenFrame';

export default function DeskPickerScreen() {
  const t = useTranslation();
  return (
    <ScreenFrame testId="screen-template-pick">
      <h1 className="text-xl font-semibold tracking-tight">{t('shell.workspaceComing')}</h1>
    </ScreenFrame>
  );
}
