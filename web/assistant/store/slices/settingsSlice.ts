/** The store-wide answer settings: the chat mode, web search and the persona. */
import { isPersona, type ChatMode, type Persona } from '../../protocol/types';
import type { ChatOps } from '../chatOps';
import { reportSetting } from '../chatAnalytics';
import { saveChatMode } from '../tabPersistence';

export interface SettingsSlice {
  chatMode: ChatMode;
  useSearch: boolean;
  persona: Persona | null;
  setChatMode(mode: ChatMode): void;
  setUseSearch(on: boolean): void;
  setPersona(persona: Persona | null): void;
}

export function settingsSlice({ set, get }: ChatOps): Omit<SettingsSlice, 'chatMode' | 'useSearch' | 'persona'> {
  return {
    setChatMode(mode) {
      if (mode !== 'fast' && mode !== 'deep') return;
      saveChatMode(mode);
      if (get().chatMode !== mode) reportSetting('mode_toggled', mode);
      set({ chatMode: mode });
    },

    setUseSearch(on) {
      if (get().useSearch !== on) reportSetting('search_toggled', on);
      set({ useSearch: on });
    },

    setPersona(persona) {
      if (persona !== null && !isPersona(persona)) return;
      if (get().persona !== persona) reportSetting('persona_changed', persona);
      set({ persona });
    },
  };
}
