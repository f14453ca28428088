/** Pure changes of the chat's tab list, shared by the store's slices. */
import type { ChatTab } from './chatTypes';

export function replaceTab(tabs: readonly ChatTab[], tabId: string, change: (tab: ChatTab) => ChatTab): ChatTab[] {
  let changed = false;
  const next = tabs.map((tab) => {
    if (tab.id !== tabId) return tab;
    const updated = change(tab);
    if (updated !== tab) changed = true;
    return updated;
  });
  return changed ? next : (tabs as ChatTab[]);
}
