/** The introduction before sign-in; finishing or skipping it continues to registration. */
import { useGateStore } from '../../foundation/boot/gateStore';
import { Introduction } from '../../onboarding/ui/Introduction';
import { ScreenFrame } from './ScreenFrame';

export default function TourScreen() {
  const completeTour = useGateStore((s) => s.completeTour);
  return (
    <ScreenFrame testId="screen-tour">
      <Introduction onDone={completeTour} />
    </ScreenFrame>
  );
}
