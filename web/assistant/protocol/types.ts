/** Records carried by the chat stream, as the web UI reads them. */

export type ToolStepStatus = 'running' | 'completed' | 'failed' | 'interrupted';

export interface ToolStep {
  tool: string;
  displayName?: string;
  status: ToolStepStatus;
  args?: Record<string, unknown>;
  output_preview?: string;
  toolCallId?: string;
  synthetic?: boolean;
}

export interface SourceRecord {
  url: string;
  title?: string;
  /** Who published the page ("Vask Newswire"); shown instead of the host when given. */
  publisher?: string;
  publishedAt?: string;
}

export interface DisclaimerRecord {
  text: string;
  mode: string;
  version?: string;
  locale?: string;
}

export type CtaAction = 'open_portfolio' | 'open_markets' | 'open_asset';

export interface CtaRecord {
  action: CtaAction;
  label: string;
  labelEs?: string;
  symbol?: string;
}

export type AnswerMetadata = Record<string, unknown>;

export interface CompletionRecord {
  suggestions?: string[];
  messageId?: string;
  fullContent?: string;
  agentUsed?: string;
  /** Present when the server ended the answer in error. */
  error?: unknown;
  hasError: boolean;
}

/** The typed events one stream frame turns into. `data` is JSON text, except for `text`. */
export type StreamEventType =
  | 'tool_step'
  | 'metadata'
  | 'chart_data'
  | 'suggestions'
  | 'cta'
  | 'sources'
  | 'disclaimer'
  | 'processing'
  | 'text'
  | 'done';

export interface StreamEvent {
  type: StreamEventType | (string & {});
  data: string;
}

export type ChatMode = 'fast' | 'deep';
export type Persona = 'analyst' | 'trader' | 'pm';

export const PERSONAS: readonly Persona[] = ['analyst', 'trader', 'pm'];

export function isPersona(value: unknown): value is Persona {
  return typeof value === 'string' && (PERSONAS as readonly string[]).includes(value);
}
