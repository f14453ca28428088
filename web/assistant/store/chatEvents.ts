/**
 * What the chat store hears from the rest of the page: sign-out, a change of session, the
 * signed-in account and the persona chosen elsewhere.
 */
import type { PageEventName } from '../../foundation/events/pageEvents';
import { useAuthStore } from '../../foundation/session/authStore';
import { registerSessionEffects } from '../../foundation/session/sessionEffects';
import { isPersona } from '../protocol/types';
import { resetChatForSignOut, useChatStore } from './chatStore';

export const SET_CHAT_PERSONA_EVENT = 'vask:set-chat-persona' satisfies PageEventName;

let installed = false;

export function installChatEvents(): void {
  if (installed || typeof window === 'undefined') return;
  installed = true;

  const bind = (userId: string | null | undefined) => useChatStore.getState().bindAccount(userId ?? null);
  bind(useAuthStore.getState().user?.id);
  registerSessionEffects({
    signedOut: () => resetChatForSignOut(),
    sessionApplied: ({ user }) => bind(user.id),
    // Streams of an ended session stop delivering; their tabs must not keep spinning.
    sessionEnding: () => useChatStore.getState().endAllStreams(),
  });

  window.addEventListener(SET_CHAT_PERSONA_EVENT, (event) => {
    const persona = (event as CustomEvent<{ persona?: unknown } | null>).detail?.persona;
    if (persona === null) useChatStore.getState().setPersona(null);
    else if (isPersona(persona)) useChatStore.getState().setPersona(persona);
  });
}
