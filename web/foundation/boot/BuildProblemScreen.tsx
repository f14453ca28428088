/** Shown instead of the application when the build itself is unusable (for example no API address). */
export function BuildProblemScreen({ problem }: { problem: string }) {
  return (
    <main role="alert" className="flex h-full min-h-screen items-center justify-center bg-canvas p-6 text-ink">
      <div className="max-w-lg rounded-xl border border-red-500/40 bg-red-950/30 p-6">
        <h1 className="mb-2 text-lg font-semibold text-red-300">Vask Terminal cannot start</h1>
        <p className="font-mono text-sm text-zinc-300">{problem}</p>
      </div>
    </main>
  );
}
