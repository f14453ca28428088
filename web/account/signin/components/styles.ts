/** Class names shared by the sign-in forms, so the screen and the dialog look alike. */

export const inputClass =
  'w-full rounded-lg border border-edge bg-canvas/80 px-3 py-2.5 text-sm text-ink placeholder:text-subtle outline-none transition focus:border-accent/60 focus:ring-2 focus:ring-accent/20 aria-[invalid=true]:border-red-500/60';

export const labelClass = 'flex flex-col gap-1.5 text-xs font-medium text-muted';

export const primaryButtonClass =
  'flex w-full items-center justify-center gap-2 rounded-lg bg-accent px-4 py-2.5 text-sm font-semibold text-canvas transition hover:brightness-110 disabled:cursor-not-allowed disabled:opacity-50';

export const secondaryButtonClass =
  'flex w-full items-center justify-center gap-2.5 rounded-lg border border-edge bg-panel px-4 py-2.5 text-sm font-medium text-ink transition hover:border-zinc-600 hover:bg-zinc-900 disabled:cursor-not-allowed disabled:opacity-50';

export const linkButtonClass = 'font-medium text-ink underline-offset-2 hover:underline';

export const fieldMessageClass = 'text-[11px] font-normal text-red-400';
export const fieldHintClass = 'text-[11px] font-normal text-subtle';
