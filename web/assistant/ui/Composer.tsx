/** The input at the foot of the chat: the tab's context chips, the draft, send and stop. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import type { PageEventName } from '../../foundation/events/pageEvents';
import { ArrowUp, Square, X } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { selectActiveTab, useChatStore } from '../store/chatStore';
import { Button } from '../../ui/Button';

export const FOCUS_CHAT_EVENT = 'vask:focus-chat' satisfies PageEventName;
const MAX_HEIGHT_PX = 120;

export function Composer() {
  const t = useTranslation();
  const { tabId, draft, streaming, context } = useChatStore(
    useShallow((s) => {
      const tab = selectActiveTab(s);
      return { tabId: tab.id, draft: tab.draft.text, streaming: tab.isStreaming, context: tab.currentContext };
    }),
  );
  const { setDraft, submitDraft, stopStreaming, removeContext } = useChatStore.getState();
  const field = useRef<HTMLTextAreaElement>(null);

  useLayoutEffect(() => {
    const el = field.current;
    if (!el) return;
    el.style.height = 'auto';
    el.style.height = `${Math.min(el.scrollHeight, MAX_HEIGHT_PX)}px`;
  }, [draft]);

  useEffect(() => {
    const focus = () => requestAnimationFrame(() => field.current?.focus());
    window.addEventListener(FOCUS_CHAT_EVENT, focus);
    return () => window.removeEventListener(FOCUS_CHAT_EVENT, focus);
  }, []);

  const blank = draft.trim() === '';
  return (
    <div className="shrink-0 border-t border-edge bg-panel px-2.5 pb-2.5 pt-2">
      {context.length > 0 ? (
        <div className="mb-1.5 flex flex-wrap gap-1">
          {context.map((asset) => (
            <span key={asset.symbol} className="inline-flex items-center gap-1 rounded border border-edge bg-white/[0.03] py-px pl-1.5 pr-0.5 font-mono text-[10.5px] text-zinc-300">
              {asset.symbol}
              <Button variant="bare" aria-label={`Remove ${asset.symbol}`} onClick={() => removeContext(asset.symbol)} className="rounded p-px text-subtle hover:text-ink">
                <X aria-hidden className="h-2.5 w-2.5" />
              </Button>
            </span>
          ))}
        </div>
      ) : null}
      <div data-onboarding="chat-composer" className="flex items-end gap-1.5 rounded-md border border-edge bg-canvas px-2 py-1.5 focus-within:border-zinc-500">
        <textarea
          ref={field}
          rows={1}
          value={draft}
          placeholder={t('assistant.placeholder')}
          aria-label={t('assistant.placeholder')}
          onChange={(e) => setDraft(tabId, e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && !e.shiftKey && !e.nativeEvent.isComposing) {
              e.preventDefault();
              submitDraft();
            }
          }}
          className="max-h-[120px] min-h-[20px] flex-1 resize-none bg-transparent text-[13px] leading-5 text-ink placeholder:text-subtle focus:outline-none"
        />
        {streaming ? (
          <Button variant="bare" onClick={stopStreaming} title={t('assistant.stopGenerating')} aria-label={t('assistant.stopGenerating')} className="flex h-6 w-6 shrink-0 items-center justify-center rounded bg-zinc-200 text-canvas hover:bg-white">
            <Square aria-hidden className="h-2.5 w-2.5 fill-current" />
          </Button>
        ) : (
          <Button
            variant="bare"
            onClick={() => submitDraft()}
            disabled={blank}
            title={t('assistant.send')}
            aria-label={t('assistant.send')}
            className="flex h-6 w-6 shrink-0 items-center justify-center rounded bg-accent text-canvas hover:brightness-110 disabled:bg-zinc-800 disabled:text-subtle"
          >
            <ArrowUp aria-hidden className="h-3.5 w-3.5" />
          </Button>
        )}
      </div>
    </div>
  );
}
