/** Past conversations; choosing one opens it in a tab. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Loader2, Trash2 } from 'lucide-react';
import { useLanguage } from '../../foundation/i18n/inline';
import { useChatStore, selectActiveTab } from '../store/chatStore';
import { conversationRowTitle } from '../store/conversations';
import { historyTime } from './historyTime';
import { Button } from '../../ui/Button';

export function HistoryView() {
  const { lang } = useLanguage();
  const t = useTranslation();
  const conversations = useChatStore((s) => s.conversations);
  const loading = useChatStore((s) => s.conversationsLoading);
  const activeConversation = useChatStore((s) => selectActiveTab(s).conversationId);
  const { newConversation, loadConversation, removeConversation } = useChatStore.getState();

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="flex items-center justify-between border-b border-edge px-3 py-2">
        <h2 className="text-[12px] font-semibold uppercase tracking-wide text-zinc-400">{t('assistant.history')}</h2>
        <Button variant="bare" onClick={newConversation} className="rounded border border-edge px-2 py-0.5 text-[11px] text-zinc-300 hover:border-accent/50 hover:text-ink">
          {t('assistant.newChatButton')}
        </Button>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-1.5">
        {loading && conversations.length === 0 ? (
          <div className="flex justify-center py-6">
            <Loader2 aria-label="Loading" className="h-4 w-4 animate-spin text-subtle" />
          </div>
        ) : conversations.length === 0 ? (
          <p className="px-2 py-6 text-center text-[12px] text-subtle">{t('assistant.noConversations')}</p>
        ) : (
          <ul className="space-y-px">
            {conversations.map((c) => {
              const active = c.id === activeConversation;
              return (
                <li key={c.id} className={`group flex items-center rounded ${active ? 'bg-violet-500/10' : 'hover:bg-white/[0.04]'}`}>
                  <Button variant="bare" onClick={() => void loadConversation(c.id)} className="flex min-w-0 flex-1 items-center gap-2 px-2 py-1.5 text-left">
                    <span className={`min-w-0 flex-1 truncate text-[12px] ${active ? 'text-violet-100' : 'text-zinc-300'}`}>{conversationRowTitle(c, t('assistant.newConversation'))}</span>
                    <span className="shrink-0 text-[10.5px] text-subtle">{historyTime(c.updatedAt, lang)}</span>
                  </Button>
                  <Button
                    variant="bare"
                    title={t('assistant.deleteConversation')}
                    aria-label={t('assistant.deleteConversation')}
                    onClick={() => void removeConversation(c.id)}
                    className="mr-1 rounded p-1 text-subtle opacity-0 hover:text-rose-400 focus:opacity-100 group-hover:opacity-100"
                  >
                    <Trash2 aria-hidden className="h-3 w-3" />
                  </Button>
                </li>
              );
            })}
          </ul>
        )}
      </div>
    </div>
  );
}
