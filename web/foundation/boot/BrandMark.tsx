/** The product mark used on the start-up screens. */
export function BrandMark({ size = 'md' }: { size?: 'md' | 'lg' }) {
  const box = size === 'lg' ? 'h-14 w-14 text-2xl rounded-2xl' : 'h-9 w-9 text-base rounded-xl';
  return (
    <div className={`flex items-center justify-center border border-accent/30 bg-gradient-to-br from-accent/25 to-accent/5 font-mono font-bold text-accent shadow-lg shadow-accent/10 ${box}`}>
      V
    </div>
  );
}
