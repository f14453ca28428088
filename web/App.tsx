/** Placeholder root until the boot sequence and screen gate take over. */
export function App() {
  return (
    <main className="flex h-full min-h-screen flex-col items-center justify-center bg-canvas text-ink">
      <div className="h-7 w-full shrink-0" data-title-strip />
      <div className="flex flex-1 flex-col items-center justify-center gap-2">
        <h1 className="text-2xl font-semibold tracking-tight">Vask Terminal</h1>
        <p className="text-sm text-muted">AI-powered investing terminal</p>
      </div>
    </main>
  );
}
