/** A question: its documents, the label (highlighted) or the text, and the time. */
import { FileText, Image, Sparkles } from 'lucide-react';
import { memo } from 'react';
import type { ChatMessage } from '../store/chatTypes';
import { MessageFooter } from './MessageFooter';

export const UserMessage = memo(function UserMessage({ message }: { message: ChatMessage }) {
  return (
    <div className="flex flex-col items-end">
      {message.attachments && message.attachments.length > 0 ? (
        <div className="mb-1 flex flex-wrap justify-end gap-1">
          {message.attachments.map((doc) => (
            <span key={doc.id} className="inline-flex items-center gap-1 rounded border border-edge bg-white/[0.03] px-1.5 py-0.5 text-[10.5px] text-zinc-300">
              {doc.mimeType.startsWith('image/') ? <Image aria-hidden className="h-3 w-3" /> : <FileText aria-hidden className="h-3 w-3" />}
              <span className="max-w-[140px] truncate">{doc.filename}</span>
              {doc.pageCount && doc.pageCount > 0 ? <span className="text-subtle">{doc.pageCount}p</span> : null}
            </span>
          ))}
        </div>
      ) : null}
      {message.displayLabel ? (
        <div className="inline-flex max-w-[88%] items-center gap-1.5 rounded-lg border border-violet-400/25 bg-violet-500/10 px-2.5 py-1.5 text-[13px] text-violet-100">
          <Sparkles aria-hidden className="h-3.5 w-3.5 shrink-0 text-violet-300" />
          <span className="break-words">{message.displayLabel}</span>
        </div>
      ) : (
        <div className="max-w-[88%] whitespace-pre-wrap break-words rounded-lg border border-edge bg-zinc-800/70 px-2.5 py-1.5 text-[13px] text-ink">{message.content}</div>
      )}
      <MessageFooter timestamp={message.timestamp} align="right" />
    </div>
  );
});
