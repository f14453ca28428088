/**
 * The strip of chat tabs above the messages, with new-chat and history buttons. The tab list
 * holds the tabs only (arrows move between them, Delete closes one); the buttons sit beside it.
 * The close cross on each tab is for the pointer: a tab may not contain another control.
 */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import * as RadixTabs from '@radix-ui/react-tabs';
import { History, Plus, X } from 'lucide-react';
import { useEffect, useRef } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { IconButton } from '../../ui';
import { useChatStore } from '../store/chatStore';
import { FRESH_TAB_TITLE } from '../store/chatTypes';

export function ChatTabStrip() {
  const t = useTranslation();
  const entries = useChatStore(useShallow((s) => s.tabs.map((t) => `${t.id}\u0000${t.title}\u0000${t.isStreaming ? 1 : 0}`)));
  const activeTabId = useChatStore((s) => s.activeTabId);
  const historyOpen = useChatStore((s) => s.historyOpen);
  const { switchTab, closeTab, newTab, toggleHistory } = useChatStore.getState();
  const activeRef = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    activeRef.current?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [activeTabId]);

  return (
    <div className="flex h-9 shrink-0 items-stretch border-b border-edge bg-panel">
      <RadixTabs.Root value={activeTabId ?? ''} onValueChange={switchTab} activationMode="manual" className="flex min-w-0 flex-1 items-stretch">
        <RadixTabs.List className="flex min-w-0 flex-1 items-stretch overflow-x-auto [scrollbar-width:none]">
          {entries.map((entry) => {
            const [id = '', title = '', streaming] = entry.split('\u0000');
            const active = id === activeTabId;
            const shown = title === FRESH_TAB_TITLE ? t('assistant.newChat') : title;
            return (
              <RadixTabs.Trigger
                key={id}
                value={id}
                ref={active ? activeRef : undefined}
                // The messages below are the panel of every tab; no tab points at a panel of its own.
                aria-controls={undefined}
                aria-keyshortcuts="Delete"
                onKeyDown={(e) => {
                  if (e.key === 'Delete') {
                    e.preventDefault();
                    closeTab(id);
                  }
                }}
                className={`group relative flex shrink-0 cursor-pointer items-center gap-1.5 border-r border-edge/70 pl-2.5 pr-1 text-[11.5px] outline-offset-[-2px] ${active ? 'bg-canvas text-ink' : 'text-zinc-400 hover:bg-white/[0.03] hover:text-zinc-200'}`}
              >
                {streaming === '1' ? <span role="img" aria-label="streaming" className="h-1.5 w-1.5 shrink-0 animate-pulse rounded-full bg-accent" /> : null}
                <span className="max-w-[140px] truncate">{shown}</span>
                <span
                  aria-hidden
                  title={t('assistant.closeTab')}
                  data-testid="close-chat-tab"
                  onPointerDown={(e) => e.stopPropagation()}
                  onMouseDown={(e) => e.stopPropagation()}
                  onClick={(e) => {
                    e.stopPropagation();
                    closeTab(id);
                  }}
                  className="rounded p-0.5 text-subtle opacity-60 hover:bg-white/[0.08] hover:text-zinc-200 group-hover:opacity-100"
                >
                  <X className="h-3 w-3" />
                </span>
                {active ? <span aria-hidden className="absolute inset-x-0 bottom-0 h-0.5 bg-violet-500" /> : null}
              </RadixTabs.Trigger>
            );
          })}
        </RadixTabs.List>
      </RadixTabs.Root>
      <IconButton label={t('assistant.newChatTooltip')} icon={Plus} iconClassName="h-3.5 w-3.5" onClick={newTab} className="shrink-0 rounded-none px-2 text-subtle hover:text-ink" />
      <IconButton
        label={t('assistant.history')}
        icon={History}
        iconClassName="h-3.5 w-3.5"
        onClick={toggleHistory}
        aria-pressed={historyOpen}
        className={`shrink-0 rounded-none border-l border-edge px-2.5 ${historyOpen ? 'text-accent' : 'text-subtle hover:text-ink'}`}
      />
    </div>
  );
}
