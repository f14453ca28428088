/** Ranking of global commands against the palette's text. */

export const EXACT_SCORE = 10_000;

/**
 * How well text q matches s (both compared in lower case): 1,000 when equal, 500 less the extra
 * length when s starts with q, 200 less the position and the extra length when s contains q,
 * otherwise 0. An empty q scores 1.
 */
export function similarity(q: string, s: string): number {
  const query = q.toLowerCase();
  const subject = s.toLowerCase();
  if (query === '') return 1;
  if (subject === query) return 1000;
  const extra = subject.length - query.length;
  if (subject.startsWith(query)) return 500 - extra;
  const position = subject.indexOf(query);
  if (position >= 0) return 200 - position - extra;
  return 0;
}

export interface ScoredCommand {
  triggers: readonly string[];
  /** Labels compared with the text: the localized one and the English one. */
  labels: readonly string[];
}

/**
 * A command's score: 10,000 for a trigger or label equal to the text (ignoring case), else the
 * best trigger similarity or half the best label similarity, whichever is higher.
 */
export function scoreCommand(text: string, command: ScoredCommand): number {
  const lower = text.toLowerCase();
  if (command.triggers.some((t) => t.toLowerCase() === lower)) return EXACT_SCORE;
  if (command.labels.some((l) => l.toLowerCase() === lower)) return EXACT_SCORE;
  let best = 0;
  for (const trigger of command.triggers) best = Math.max(best, similarity(text, trigger));
  for (const label of command.labels) best = Math.max(best, similarity(text, label) / 2);
  return best;
}
