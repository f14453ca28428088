/**
 * A caller that wants a specialist agent for its next question leaves a hint just before it calls
 * `sendMessage`; the chat takes it when it is fresh and removes it either way.
 */

export const AGENT_HINT_MAX_AGE_MS = 5_000;

interface AgentHint {
  agent: string;
  at: number;
}

declare global {
  interface Window {
    __vaskAgentHint?: AgentHint;
  }
}

export function setAgentHint(agent: string, now = Date.now()): void {
  if (typeof window !== 'undefined') window.__vaskAgentHint = { agent, at: now };
}

/** The hint when it is less than five seconds old; the hint is removed in any case. */
export function takeAgentHint(now = Date.now()): string | undefined {
  if (typeof window === 'undefined') return undefined;
  const hint = window.__vaskAgentHint;
  delete window.__vaskAgentHint;
  if (!hint || typeof hint.agent !== 'string' || hint.agent === '') return undefined;
  return now - hint.at < AGENT_HINT_MAX_AGE_MS ? hint.agent : undefined;
}
