/**
 * The strip of chat tabs above the messages, with new-chat and history buttons. The tab list
 * holds the tabs only (arrows move between them, Delete closes one); the buttons sit beside it.
 * The close cross on each tab is for the pointer: a tab may not contain another control. When
 * the tabs do not fit, the list scrolls and a menu beside it names the tabs it cuts off, so the
 * "+" button always stays in reach.
 */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import * as RadixTabs from '@radix-ui/react-tabs';
import { ChevronDown, History, Plus, X } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { IconButton } from '../../ui';
import { Menu, MenuItem } from '../../ui/Menu';
import { useChatStore } from '../store/chatStore';
import { FRESH_TAB_TITLE } from '../store/chatTypes';
import { hiddenTabIds } from './tabOverflow';

/** The ids of the tabs the list's visible window cuts off, kept up to date as it scrolls or resizes. */
function useHiddenTabs(list: RefObject<HTMLDivElement | null>, layoutKey: string): { hidden: string[]; measure: () => void } {
  const [hidden, setHidden] = useState<string[]>([]);
  const measure = useCallback(() => {
    const el = list.current;
    if (!el) return;
    const box = el.getBoundingClientRect();
    const tabs = [...el.querySelectorAll<HTMLElement>('[data-tab-id]')].map((tab) => {
      const r = tab.getBoundingClientRect();
      return { id: tab.dataset.tabId ?? '', left: r.left, right: r.right };
    });
    const next = hiddenTabIds({ left: box.left, right: box.right }, tabs);
    setHidden((prev) => (prev.length === next.length && prev.every((id, i) => id === next[i]) ? prev : next));
  }, [list]);
  useLayoutEffect(measure, [measure, layoutKey]);
  useEffect(() => {
    const el = list.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [list, measure]);
  return { hidden, measure };
}

export function ChatTabStrip() {
  const t = useTranslation();
  const entries = useChatStore(useShallow((s) => s.tabs.map((t) => `${t.id}\u0000${t.title}\u0000${t.isStreaming ? 1 : 0}`)));
  const activeTabId = useChatStore((s) => s.activeTabId);
  const historyOpen = useChatStore((s) => s.historyOpen);
  const { switchTab, closeTab, newTab, toggleHistory } = useChatStore.getState();
  const activeRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const { hidden, measure } = useHiddenTabs(listRef, `${entries.join('\u0001')}\u0002${activeTabId}`);

  useEffect(() => {
    activeRef.current?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [activeTabId]);

  return (
    <div data-onboarding="chat-tabs" className="flex h-9 shrink-0 items-stretch border-b border-edge bg-panel">
      <RadixTabs.Root value={activeTabId ?? ''} onValueChange={switchTab} activationMode="manual" className="flex min-w-0 flex-1 items-stretch">
        <RadixTabs.List ref={listRef} onScroll={measure} className="flex min-w-0 flex-1 items-stretch overflow-x-auto [scrollbar-width:none] [&::-webkit-scrollbar]:hidden">
          {entries.map((entry) => {
            const [id = '', title = '', streaming] = entry.split('\u0000');
            const active = id === activeTabId;
            const shown = title === FRESH_TAB_TITLE ? t('assistant.newChat') : title;
            return (
              <RadixTabs.Trigger
                key={id}
                value={id}
                ref={active ? activeRef : undefined}
                data-tab-id={id}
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
      {hidden.length > 0 ? (
        <Menu
          testId="chat-tab-overflow"
          trigger={<IconButton label={t('assistant.moreTabs')} icon={ChevronDown} iconClassName="h-3.5 w-3.5" className="shrink-0 rounded-none border-l border-edge px-1.5 text-subtle hover:text-ink" />}
        >
          {entries
            .map((entry) => entry.split('\u0000'))
            .filter(([id = '']) => hidden.includes(id))
            .map(([id = '', title = '', streaming]) => (
              <MenuItem key={id} onSelect={() => switchTab(id)} className="max-w-[260px]">
                {streaming === '1' ? <span aria-hidden className="h-1.5 w-1.5 shrink-0 rounded-full bg-accent" /> : null}
                <span className="truncate">{title === FRESH_TAB_TITLE ? t('assistant.newChat') : title}</span>
              </MenuItem>
            ))}
        </Menu>
      ) : null}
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
