/**
 * Follow-ups offered when the server sent none for the first answer of a tab about one asset.
 */
import type { AssetRef } from '../../market';
import { contextIsRelevant } from './requestBody';

export interface FallbackInput {
  /** Suggestions that arrived with the completion or earlier in the stream. */
  receivedSuggestions: readonly string[] | undefined;
  tabSuggestions: readonly string[];
  context: readonly AssetRef[];
  assistantMessageCount: number;
  /** The model text of the tab's first question (hidden text when it had one). */
  firstQuestion: string | undefined;
}

/** The symbol to build fallback suggestions for, or null when none are due. */
export function fallbackSymbol(input: FallbackInput): string | null {
  if ((input.receivedSuggestions?.length ?? 0) > 0 || input.tabSuggestions.length > 0) return null;
  const first = input.context[0];
  if (!first || input.assistantMessageCount !== 1 || input.firstQuestion === undefined) return null;
  return contextIsRelevant(input.firstQuestion, [first]) ? first.symbol : null;
}

export type FallbackTemplates = readonly [string, string, string];

export function fallbackSuggestions(symbol: string, templates: FallbackTemplates): string[] {
  return templates.map((template) => template.replace('{symbol}', symbol));
}
