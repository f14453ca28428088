import type { ReactNode } from 'react';

/** Full-window frame of the pre-sign-in screens: the window's title strip and a soft backdrop. */
export function ScreenFrame({ children, testId }: { children: ReactNode; testId: string }) {
  return (
    <main data-testid={testId} className="relative flex h-full min-h-screen w-full flex-col overflow-hidden bg-canvas text-ink">
      <div className="h-7 w-full shrink-0" data-title-strip />
      <div
        className="pointer-events-none absolute inset-0 opacity-60"
        style={{
          background:
            'radial-gradient(ellipse 60% 45% at 50% 0%, rgba(212,169,74,0.10), transparent 70%), radial-gradient(ellipse 40% 35% at 85% 100%, rgba(56,189,248,0.06), transparent 70%)',
        }}
      />
      <div className="relative flex flex-1 items-center justify-center px-6 pb-10">{children}</div>
    </main>
  );
}
