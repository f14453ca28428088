/** A pinned chat result drawn inside its widget: a table of rows, or the payload as text or JSON. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { pinTableRows, type Pin } from '../logic/pins';

const MAX_COLUMNS = 8;
const MAX_ROWS = 500;

function cellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'number') return Number.isFinite(value) ? String(value) : '';
  if (typeof value === 'string' || typeof value === 'boolean') return String(value);
  return JSON.stringify(value) ?? '';
}

function columnsOf(rows: readonly Record<string, unknown>[]): string[] {
  const columns: string[] = [];
  for (const row of rows) {
    for (const key of Object.keys(row)) {
      if (!columns.includes(key)) columns.push(key);
      if (columns.length === MAX_COLUMNS) return columns;
    }
  }
  return columns;
}

function PinTable({ rows }: { rows: readonly Record<string, unknown>[] }) {
  const columns = columnsOf(rows);
  return (
    <table className="w-full border-collapse text-[11px]" data-testid="pin-table">
      <thead>
        <tr>
          {columns.map((column) => (
            <th key={column} className="sticky top-0 border-b border-edge bg-panel px-1.5 py-0.5 text-left font-medium text-subtle">
              {column}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.slice(0, MAX_ROWS).map((row, index) => (
          <tr key={index} className="border-b border-edge/40">
            {columns.map((column) => (
              <td key={column} className="max-w-[16rem] truncate px-1.5 py-0.5 font-mono text-zinc-300">
                {cellText(row[column])}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function PinWidget({ pin }: { pin: Pin }) {
  const t = useTranslation();
  const rows = pin.kind === 'json' ? null : pinTableRows(pin.payload);
  let body;
  if (rows) body = <PinTable rows={rows} />;
  else if (typeof pin.payload === 'string') body = <p className="whitespace-pre-wrap p-2 text-[12px] text-zinc-300">{pin.payload}</p>;
  else if (pin.payload === undefined || pin.payload === null) body = <p className="p-2 text-[12px] text-subtle">{t('dashboard.noData')}</p>;
  else
    body = (
      <pre className="whitespace-pre-wrap break-all p-2 font-mono text-[11px] text-zinc-300" data-testid="pin-json">
        {JSON.stringify(pin.payload, null, 2)}
      </pre>
    );
  return <div className="h-full overflow-auto">{body}</div>;
}
