/** Request paths with their query; empty values are left out. */
export function withQuery(path: string, params: Record<string, string | number | undefined | null>): string {
  const query = new URLSearchParams();
  for (const [key, value] of Object.entries(params)) {
    if (value === undefined || value === null || value === '') continue;
    query.set(key, String(value));
  }
  const text = query.toString();
  return text ? `${path}?${text}` : path;
}

/** Mover exchange filter values to the server's codes. */
export const MOVER_EXCHANGE_CODES: Readonly<Record<string, string>> = { NYSE: 'US', NASDAQ: 'US', OTHER: 'US', IBEX: 'MC', DAX: 'XETRA', EURONEXT: 'PA' };

export function exchangeCode(filter: string): string | undefined {
  return MOVER_EXCHANGE_CODES[filter.toUpperCase()];
}
