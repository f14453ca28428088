/** The chat column's whole content: tabs, the conversation (or history, or a welcome) and the composer. */
import { useEffect } from 'react';
import { installChatEvents } from './store/chatEvents';
import { selectActiveTab, useChatStore } from './store/chatStore';
import { ChatTabStrip } from './ui/ChatTabStrip';
import { Composer } from './ui/Composer';
import { HistoryView } from './ui/HistoryView';
import { MessageList } from './ui/MessageList';
import { WelcomeView } from './ui/WelcomeView';
import './ui/assistant.css';

export function ChatColumn() {
  const tab = useChatStore(selectActiveTab);
  const historyOpen = useChatStore((s) => s.historyOpen);
  const sendMessage = useChatStore((s) => s.sendMessage);

  useEffect(() => installChatEvents(), []);

  return (
    <section aria-label="AI assistant" className="flex h-full min-h-0 flex-col bg-canvas text-ink">
      <ChatTabStrip />
      {historyOpen ? (
        <HistoryView />
      ) : tab.messages.length === 0 ? (
        <WelcomeView onAsk={(q) => void sendMessage(q)} />
      ) : (
        <MessageList tab={tab} />
      )}
      <Composer />
    </section>
  );
}
