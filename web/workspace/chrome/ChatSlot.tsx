/**
 * The chat column's place on the main screen. The column's code (with its markdown and code
 * highlighting) is the heaviest of the screen; it loads once the screen's first frame is drawn,
 * and the slot shows an empty column until then.
 */
import { Suspense } from 'react';
import { loadChatColumn } from '../../assistant';
import { lazyWithReload } from '../../foundation/boot/lazyModule';
import { RootErrorBoundary } from '../../foundation/boot/RootErrorBoundary';
import { COLUMN_LIMITS } from '../layout/columns';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { ColumnFrame } from './ColumnFrame';
import { useLoadAfterPaint } from './useLoadAfterPaint';

const ChatColumn = lazyWithReload<object>(() => loadChatColumn().then((m) => ({ default: m.ChatColumn })));

const placeholder = <div className="flex-1 bg-canvas" data-testid="chat-column-loading" />;

export function ChatSlot() {
  const width = useShellLayoutStore((s) => s.chatWidth);
  const { min, max } = COLUMN_LIMITS.chat;
  const loaded = useLoadAfterPaint(ChatColumn);
  return (
    <ColumnFrame width={width} min={min} max={max} testId="chat-column" className="border-l border-edge">
      <RootErrorBoundary scope="chat">
        {/* A failed load still renders the column, so the boundary shows the error and its Retry. */}
        <Suspense fallback={placeholder}>{loaded ? <ChatColumn /> : placeholder}</Suspense>
      </RootErrorBoundary>
    </ColumnFrame>
  );
}
