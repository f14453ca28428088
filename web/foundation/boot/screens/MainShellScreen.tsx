/**
 * Stand-in for the main window until the shell chrome and dock are built: the three columns in
 * outline, the signed-in account and a way to sign out.
 */
import { Bot, LayoutDashboard, LogOut, PanelLeft } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from '../../i18n/useTranslation';
import { useAuthStore } from '../../session/authStore';
import { BrandMark } from './BrandMark';

function Column({ icon, title, className, children }: { icon: ReactNode; title: string; className: string; children?: ReactNode }) {
  return (
    <section className={`flex flex-col border-edge bg-panel/60 ${className}`}>
      <header className="flex h-9 items-center gap-2 border-b border-edge px-3 text-xs font-medium uppercase tracking-wide text-muted">
        {icon}
        {title}
      </header>
      <div className="flex flex-1 flex-col gap-2 p-3">{children}</div>
    </section>
  );
}

function SkeletonRows({ count }: { count: number }) {
  return (
    <>
      {Array.from({ length: count }, (_, i) => (
        <div key={i} className="flex items-center justify-between rounded-md px-2 py-1.5">
          <div className="h-2.5 rounded bg-zinc-800" style={{ width: `${40 + ((i * 17) % 35)}%` }} />
          <div className="h-2.5 w-10 rounded bg-zinc-800/70" />
        </div>
      ))}
    </>
  );
}

export default function MainShellScreen() {
  const t = useTranslation();
  const email = useAuthStore((s) => s.user?.email ?? '');
  const logout = useAuthStore((s) => s.logout);

  return (
    <main data-testid="screen-main-shell" className="flex h-full min-h-screen w-full flex-col bg-canvas text-ink">
      <header className="flex h-11 shrink-0 items-center justify-between border-b border-edge px-4" data-title-strip>
        <div className="flex items-center gap-2.5">
          <BrandMark />
          <span className="text-sm font-semibold tracking-tight">Vask Terminal</span>
        </div>
        <div className="flex items-center gap-3">
          <span data-testid="signed-in-email" className="text-xs text-muted">
            {t('shell.signedInAs', { email })}
          </span>
          <button
            type="button"
            onClick={() => void logout()}
            className="flex items-center gap-1.5 rounded-md border border-edge px-2.5 py-1 text-xs font-medium text-ink transition hover:bg-white/5"
          >
            <LogOut className="h-3.5 w-3.5" aria-hidden />
            {t('shell.logOut')}
          </button>
        </div>
      </header>
      <div className="flex min-h-0 flex-1">
        <Column icon={<PanelLeft className="h-3.5 w-3.5" />} title={t('shell.explorer')} className="w-64 border-r">
          <SkeletonRows count={12} />
        </Column>
        <Column icon={<LayoutDashboard className="h-3.5 w-3.5" />} title={t('shell.dashboard')} className="flex-1 bg-transparent">
          <div className="grid flex-1 grid-cols-3 gap-3">
            {Array.from({ length: 6 }, (_, i) => (
              <div key={i} className="flex flex-col gap-3 rounded-lg border border-edge bg-panel p-3">
                <div className="h-2.5 w-1/3 rounded bg-zinc-800" />
                <div className="flex-1 rounded-md bg-gradient-to-t from-accent/10 to-transparent" />
              </div>
            ))}
          </div>
          <p className="pt-1 text-center text-xs text-muted">{t('shell.workspaceComing')}</p>
        </Column>
        <Column icon={<Bot className="h-3.5 w-3.5" />} title={t('shell.assistant')} className="w-80 border-l">
          <div className="mt-auto rounded-lg border border-edge bg-canvas px-3 py-2.5 text-xs text-zinc-600">…</div>
        </Column>
      </div>
    </main>
  );
}
