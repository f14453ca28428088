/** A yield curve through the given rates: red when inverted, else green. */
export function YieldCurve({ rates, inverted, inset, height = 48 }: { rates: readonly (number | null)[]; inverted: boolean; inset: number; height?: number }) {
  const points = rates.map((r, k) => ({ r, k })).filter((p): p is { r: number; k: number } => p.r !== null && Number.isFinite(p.r));
  if (points.length < 2) return null;
  const low = Math.min(...points.map((p) => p.r)) - 0.1;
  const high = Math.max(...points.map((p) => p.r)) + 0.1;
  const width = 100;
  const pad = inset * width;
  const x = (k: number) => pad + (k / Math.max(1, rates.length - 1)) * (width - 2 * pad);
  const y = (r: number) => height - (inset * height + ((r - low) / (high - low)) * (height * (1 - 2 * inset)));
  const path = points.map((p) => `${x(p.k)},${y(p.r)}`).join(' ');
  return (
    <svg viewBox={`0 0 ${width} ${height}`} preserveAspectRatio="none" className="h-12 w-full" aria-hidden>
      <polyline points={path} fill="none" vectorEffect="non-scaling-stroke" strokeWidth={1.5} className={inverted ? 'stroke-red-400' : 'stroke-emerald-400'} />
      {points.map((p) => (
        <circle key={p.k} cx={x(p.k)} cy={y(p.r)} r={1.2} className={inverted ? 'fill-red-400' : 'fill-emerald-400'} />
      ))}
    </svg>
  );
}
