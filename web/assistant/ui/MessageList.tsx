/** The active tab's conversation: questions, answers and the follow-up chips under the last one. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { ArrowDown } from 'lucide-react';
import { useCallback, useRef } from 'react';
import { useChatStore } from '../store/chatStore';
import type { ChatTab } from '../store/chatTypes';
import { AssistantMessage } from './AssistantMessage';
import { SuggestionChips } from './SuggestionChips';
import { UserMessage } from './UserMessage';
import { useFollowScroll } from './useFollowScroll';
import { Button } from '../../ui/Button';

export function MessageList({ tab }: { tab: ChatTab }) {
  const t = useTranslation();
  const scroller = useRef<HTMLDivElement>(null);
  const content = useRef<HTMLDivElement>(null);
  const { onScroll, showLatestButton, scrollToLatest } = useFollowScroll(scroller, content, tab.id);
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

  const last = tab.messages.length - 1;
  return (
    <div className="relative min-h-0 flex-1">
      <div ref={scroller} onScroll={onScroll} className="h-full overflow-y-auto overscroll-contain px-3 py-3" data-testid="chat-messages">
        <div ref={content} className="space-y-4">
          {tab.messages.map((message, index) =>
            message.role === 'user' ? (
              <UserMessage key={message.clientId ?? message.id} message={message} />
            ) : (
              <AssistantMessage
                key={message.clientId ?? message.id}
                message={message}
                onAsk={addSuggestion}
                {...(index === last && tab.isStreaming && message.isStreaming
                  ? { stream: { startedAt: tab.streamStartedAt, lastEventAt: tab.lastEventAt, onStop: stopStreaming } }
                  : {})}
                {...(index === last && !tab.isStreaming && (message.outcome === 'failed' || message.outcome === 'interrupted' || message.content === '') && message.outcome !== 'stopped'
                  ? { onRetry: retryMessage }
                  : {})}
              />
            ),
          )}
          {!tab.isStreaming && tab.suggestions.length > 0 ? <SuggestionChips suggestions={tab.suggestions} onPick={pickSuggestion} /> : null}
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
