/**
 * A start-up address may carry `vask_alert` (a rule id) and `vask_occurrence` (the rule id, ":"
 * and the trigger count), for example from a notification click. Both are stripped from the
 * address before the first render; a valid pair on the root path is kept for the alerts drawer
 * to open after sign-in.
 */

export const ALERT_PARAM = 'vask_alert';
export const OCCURRENCE_PARAM = 'vask_occurrence';

export interface PendingAlert {
  ruleId: string;
  occurrenceId: string;
}

const RULE_ID = /^[A-Za-z0-9_-]{1,128}$/;
const MAX_TRIGGER_COUNT = 2147483647;

export function isValidAlertPair(ruleId: string | null, occurrenceId: string | null): boolean {
  if (ruleId === null || occurrenceId === null || !RULE_ID.test(ruleId)) return false;
  const prefix = `${ruleId}:`;
  if (!occurrenceId.startsWith(prefix)) return false;
  const count = occurrenceId.slice(prefix.length);
  if (!/^[1-9]\d{0,9}$/.test(count)) return false;
  return Number(count) <= MAX_TRIGGER_COUNT;
}

export interface AlertLinkCapture {
  pending: PendingAlert | null;
  /** The address without the two parameters, or null when neither was present. */
  cleanedUrl: string | null;
}

export function captureAlertLink(href: string): AlertLinkCapture {
  const url = new URL(href);
  const params = url.searchParams;
  if (!params.has(ALERT_PARAM) && !params.has(OCCURRENCE_PARAM)) return { pending: null, cleanedUrl: null };
  const ruleId = params.get(ALERT_PARAM);
  const occurrenceId = params.get(OCCURRENCE_PARAM);
  const pending =
    url.pathname === '/' && isValidAlertPair(ruleId, occurrenceId) ? { ruleId: ruleId!, occurrenceId: occurrenceId! } : null;
  params.delete(ALERT_PARAM);
  params.delete(OCCURRENCE_PARAM);
  return { pending, cleanedUrl: `${url.pathname}${url.search}${url.hash}` };
}

let pendingAlert: PendingAlert | null = null;

/** Start-up step: strips the parameters from the address without navigating. */
export function captureAndStripAlertLink(win: Window = window): void {
  const capture = captureAlertLink(win.location.href);
  if (capture.cleanedUrl === null) return;
  pendingAlert = capture.pending;
  win.history.replaceState(win.history.state, '', capture.cleanedUrl);
}

/** The alert to open after sign-in, handed out once. */
export function takePendingAlert(): PendingAlert | null {
  const alert = pendingAlert;
  pendingAlert = null;
  return alert;
}
