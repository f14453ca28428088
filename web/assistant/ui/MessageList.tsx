/**
 * The active tab's conversation: questions, answers and the follow-up chips under the last one.
 * Only the rows near the visible window are in the page, so a conversation of hundreds of answers
 * costs no more to draw than a short one; each row is measured as it renders.
 */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { defaultRangeExtractor, useVirtualizer, type Range } from '@tanstack/react-virtual';
import { ArrowDown } from 'lucide-react';
import { useCallback, useRef } from 'react';
import { useChatStore } from '../store/chatStore';
import type { ChatMessage, ChatTab } from '../store/chatTypes';
import { AssistantMessage } from './AssistantMessage';
import { SuggestionChips } from './SuggestionChips';
import { UserMessage } from './UserMessage';
import { useFollowScroll } from './useFollowScroll';
import { Button } from '../../ui/Button';

const ROW_GAP_PX = 16;
const EDGE_PADDING_PX = 12;
/** Rows drawn beyond each edge of the visible window, so short scrolls never show a gap. */
const OVERSCAN_ROWS = 4;
const SUGGESTIONS_KEY = 'suggestions';

function keyOf(message: ChatMessage): string {
  return message.clientId ?? message.id;
}

/** First guesses of a row's height; each row is measured once drawn. */
function estimateHeight(message: ChatMessage | undefined): number {
  if (!message) return 120;
  if (message.role === 'user') return 56;
  return Math.min(1200, 90 + message.content.length * 0.25);
}

/**
 * The rows near the window, plus the newest message always: a streaming answer keeps its reveal
 * state while the reader looks further up, instead of revealing again from its start.
 */
function withNewest(range: Range): number[] {
  const rows = defaultRangeExtractor(range);
  const newest = range.count - 1;
  return newest >= 0 && !rows.includes(newest) ? [...rows, newest] : rows;
}

/** The key of the newest question: a new one means the reader just asked and must see it. */
function lastQuestionKey(messages: readonly ChatMessage[]): string {
  for (let i = messages.length - 1; i >= 0; i--) {
    const message = messages[i] as ChatMessage;
    if (message.role === 'user') return keyOf(message);
  }
  return '';
}

export function MessageList({ tab }: { tab: ChatTab }) {
  const t = useTranslation();
  const scroller = useRef<HTMLDivElement>(null);
  const content = useRef<HTMLDivElement>(null);
  const { onScroll, showLatestButton, scrollToLatest } = useFollowScroll(scroller, content, `${tab.id}\u0000${lastQuestionKey(tab.messages)}`);
  const stopStreaming = useChatStore((s) => s.stopStreaming);
  const retryMessage = useChatStore((s) => s.retryMessage);
  const addSuggestion = useChatStore((s) => s.addSuggestion);
  const clearSuggestions = useChatStore((s) => s.clearSuggestions);

  const pickSuggestion = useCallback(
    (text: string) => {
      clearSuggestions();
      addSuggestion(text);
    },
    [addSuggestion, clearSuggestions],
  );

  const messages = tab.messages;
  const showChips = !tab.isStreaming && tab.suggestions.length > 0;
  // The list re-renders whenever the virtualizer reports a change; nothing here memoises its results.
  // eslint-disable-next-line react-hooks/incompatible-library -- the project builds without the React compiler
  const virtualizer = useVirtualizer({
    count: messages.length + (showChips ? 1 : 0),
    getScrollElement: () => scroller.current,
    estimateSize: (index) => estimateHeight(messages[index]),
    getItemKey: (index) => {
      const message = messages[index];
      return message ? keyOf(message) : SUGGESTIONS_KEY;
    },
    overscan: OVERSCAN_ROWS,
    rangeExtractor: withNewest,
    gap: ROW_GAP_PX,
    paddingStart: EDGE_PADDING_PX,
    paddingEnd: EDGE_PADDING_PX,
  });

  const last = messages.length - 1;
  const row = (index: number) => {
    const message = messages[index];
    if (!message) return <SuggestionChips suggestions={tab.suggestions} onPick={pickSuggestion} />;
    if (message.role === 'user') return <UserMessage message={message} />;
    return (
      <AssistantMessage
        message={message}
        onAsk={addSuggestion}
        {...(index === last && tab.isStreaming && message.isStreaming
          ? { stream: { startedAt: tab.streamStartedAt, lastEventAt: tab.lastEventAt, onStop: stopStreaming } }
          : {})}
        {...(index === last && !tab.isStreaming && (message.outcome === 'failed' || message.outcome === 'interrupted' || message.content === '') && message.outcome !== 'stopped'
          ? { onRetry: retryMessage }
          : {})}
      />
    );
  };

  return (
    <div className="relative min-h-0 flex-1">
      <div ref={scroller} onScroll={onScroll} className="h-full overflow-y-auto overscroll-contain px-3" data-testid="chat-messages">
        <div ref={content} className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
          {virtualizer.getVirtualItems().map((item) => (
            <div
              key={item.key}
              data-index={item.index}
              ref={virtualizer.measureElement}
              className="absolute left-0 top-0 w-full"
              style={{ transform: `translateY(${item.start}px)` }}
            >
              {row(item.index)}
            </div>
          ))}
        </div>
      </div>
      {showLatestButton ? (
        <Button
          variant="bare"
          onClick={scrollToLatest}
          aria-label={t('assistant.scrollToLatest')}
          title={t('assistant.scrollToLatest')}
          className="absolute bottom-3 left-1/2 flex h-7 w-7 -translate-x-1/2 items-center justify-center rounded-full border border-edge bg-panel text-zinc-300 shadow-lg hover:text-ink"
        >
          <ArrowDown aria-hidden className="h-3.5 w-3.5" />
        </Button>
      ) : null}
    </div>
  );
}
