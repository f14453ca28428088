/**
 * The "Report" link of a crashed widget: a new-issue page with title, Markdown body and labels.
 * The URL stays under 8 KiB: the stacks are cut further until it fits.
 */

export const REPORT_URL_MAX = 8 * 1024;

export interface CrashReport {
  widgetName: string;
  message: string;
  stack: string;
  componentStack: string;
  userAgent: string;
}

const cut = (text: string, max: number) => (text.length > max ? `${text.slice(0, max)}…` : text);

function body(report: CrashReport, stackMax: number, componentMax: number): string {
  return [
    `**Widget:** ${report.widgetName}`,
    `**Error:** ${report.message}`,
    '',
    '**Stack:**',
    '```',
    cut(report.stack, stackMax),
    '```',
    '',
    '**Component stack:**',
    '```',
    cut(report.componentStack, componentMax),
    '```',
    '',
    `**User agent:** ${report.userAgent}`,
  ].join('\n');
}

export function crashReportUrl(base: string, report: CrashReport): string {
  const title = `[dashboard] Widget "${report.widgetName}" crashed: ${cut(report.message, 80)}`;
  let stackMax = 4_000;
  let componentMax = 2_000;
  for (;;) {
    const query = new URLSearchParams({ title, body: body(report, stackMax, componentMax), labels: 'bug,dashboard' });
    const url = `${base}?${query.toString()}`;
    if (url.length < REPORT_URL_MAX || (stackMax === 0 && componentMax === 0)) return url.length < REPORT_URL_MAX ? url : `${base}?${new URLSearchParams({ title: cut(title, 200), labels: 'bug,dashboard' }).toString()}`;
    stackMax = Math.floor(stackMax / 2);
    componentMax = Math.floor(componentMax / 2);
  }
}

/** The message shown in the crash box: at most 200 characters, "Unknown error" when empty. */
export function crashMessage(error: unknown): string {
  const text = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  if (!text.trim()) return 'Unknown error';
  return cut(text, 200);
}
