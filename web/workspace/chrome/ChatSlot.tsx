/** The chat column's place on the main screen; the column's code loads with the main screen's first paint. */
import { Suspense } from 'react';
import { loadChatColumn } from '../../assistant';
import { lazyWithReload } from '../../foundation/boot/lazyModule';
import { RootErrorBoundary } from '../../foundation/boot/RootErrorBoundary';
import { COLUMN_LIMITS } from '../layout/columns';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { ColumnFrame } from './ColumnFrame';

const ChatColumn = lazyWithReload<object>(() => loadChatColumn().then((m) => ({ default: m.ChatColumn })));

export function ChatSlot() {
  const width = useShellLayoutStore((s) => s.chatWidth);
  const { min, max } = COLUMN_LIMITS.chat;
  return (
    <ColumnFrame width={width} min={min} max={max} testId="chat-column" className="border-l border-edge">
      <RootErrorBoundary scope="chat">
        <Suspense fallback={<div className="flex-1 bg-canvas" />}>
          <ChatColumn />
        </Suspense>
      </RootErrorBoundary>
    </ColumnFrame>
  );
}
