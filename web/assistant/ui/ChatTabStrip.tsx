/** The strip of chat tabs above the messages, with new-chat and history buttons. */
import { History, Plus, X } from 'lucide-react';
import { useEffect, useRef } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { useLanguage } from '../../foundation/i18n/inline';
import { useChatStore } from '../store/chatStore';
import { FRESH_TAB_TITLE } from '../store/chatTypes';
import { TEXTS } from '../texts';

export function ChatTabStrip() {
  const { L } = useLanguage();
  const entries = useChatStore(useShallow((s) => s.tabs.map((t) => `${t.id}\u0000${t.title}\u0000${t.isStreaming ? 1 : 0}`)));
  const activeTabId = useChatStore((s) => s.activeTabId);
  const historyOpen = useChatStore((s) => s.historyOpen);
  const { switchTab, closeTab, newTab, toggleHistory } = useChatStore.getState();
  const activeRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    activeRef.current?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [activeTabId]);

  return (
    <div className="flex h-9 shrink-0 items-stretch border-b border-edge bg-panel">
      <div className="flex min-w-0 flex-1 items-stretch overflow-x-auto [scrollbar-width:none]" role="tablist">
        {entries.map((entry) => {
          const [id = '', title = '', streaming] = entry.split('\u0000');
          const active = id === activeTabId;
          const shown = title === FRESH_TAB_TITLE ? L(TEXTS.newChat) : title;
          return (
            <div
              key={id}
              ref={active ? activeRef : undefined}
              role="tab"
              aria-selected={active}
              tabIndex={0}
              onClick={() => switchTab(id)}
              onKeyDown={(e) => {
                if (e.key === 'Enter' || e.key === ' ') switchTab(id);
              }}
              className={`group relative flex shrink-0 cursor-pointer items-center gap-1.5 border-r border-edge/70 pl-2.5 pr-1 text-[11.5px] ${active ? 'bg-canvas text-ink' : 'text-zinc-400 hover:bg-white/[0.03] hover:text-zinc-200'}`}
            >
              {streaming === '1' ? <span aria-label="streaming" className="h-1.5 w-1.5 shrink-0 animate-pulse rounded-full bg-accent" /> : null}
              <span className="max-w-[140px] truncate">{shown}</span>
              <button
                type="button"
                aria-label={L(TEXTS.closeTab)}
                title={L(TEXTS.closeTab)}
                onClick={(e) => {
                  e.stopPropagation();
                  closeTab(id);
                }}
                className="rounded p-0.5 text-zinc-500 opacity-60 hover:bg-white/[0.08] hover:text-zinc-200 group-hover:opacity-100"
              >
                <X aria-hidden className="h-3 w-3" />
              </button>
              {active ? <span className="absolute inset-x-0 bottom-0 h-0.5 bg-violet-500" /> : null}
            </div>
          );
        })}
        <button type="button" onClick={newTab} title={L(TEXTS.newChatTooltip)} aria-label={L(TEXTS.newChatTooltip)} className="flex shrink-0 items-center px-2 text-zinc-500 hover:text-ink">
          <Plus aria-hidden className="h-3.5 w-3.5" />
        </button>
      </div>
      <button
        type="button"
        onClick={toggleHistory}
        aria-pressed={historyOpen}
        title={L(TEXTS.history)}
        aria-label={L(TEXTS.history)}
        className={`flex shrink-0 items-center border-l border-edge px-2.5 ${historyOpen ? 'text-accent' : 'text-zinc-500 hover:text-ink'}`}
      >
        <History aria-hidden className="h-3.5 w-3.5" />
      </button>
    </div>
  );
}
