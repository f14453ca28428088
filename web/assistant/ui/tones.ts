/** Badge colours of the tool-source tones. */
import type { Tone } from '../answers/toolCatalogue';

export const TONE_CLASSES: Readonly<Record<Tone, string>> = {
  blue: 'text-sky-300 bg-sky-400/10 border-sky-400/20',
  green: 'text-emerald-300 bg-emerald-400/10 border-emerald-400/20',
  purple: 'text-violet-300 bg-violet-400/10 border-violet-400/20',
  gold: 'text-amber-300 bg-amber-400/10 border-amber-400/20',
  cyan: 'text-cyan-300 bg-cyan-400/10 border-cyan-400/20',
  red: 'text-rose-300 bg-rose-400/10 border-rose-400/20',
  neutral: 'text-zinc-400 bg-zinc-400/10 border-zinc-400/20',
};
