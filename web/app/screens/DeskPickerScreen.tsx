/** The first-run desk step, between sign-in and the main screen. */
import { DESKS_DICTIONARIES } from '../../desks/i18n';
import { useGateStore } from '../../foundation/boot/gateStore';
import { registerDictionaries } from '../../foundation/i18n/dictionaries';
import { DeskStep } from '../../onboarding/ui/DeskStep';
import { linkFeatures } from '../featureLinks';
import { ScreenFrame } from './ScreenFrame';

// The template cards speak the desks' texts; the main screen registers them too (once per owner).
registerDictionaries({ owner: 'desks', dictionaries: DESKS_DICTIONARIES });
// The desk step seeds the chosen desk's watchlist through the page's watchlist store.
linkFeatures();

export default function DeskPickerScreen() {
  const completeDeskStep = useGateStore((s) => s.completeDeskStep);
  return (
    <ScreenFrame testId="screen-template-pick">
      <DeskStep onDone={completeDeskStep} />
    </ScreenFrame>
  );
}
