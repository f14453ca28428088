/** The chat column's place on the main screen. */
import { Bot } from 'lucide-react';
import { COLUMN_LIMITS } from '../layout/columns';
import { useWorkspaceText } from '../i18n/workspaceText';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { ColumnFrame, ColumnHeader, ColumnPlaceholder } from './ColumnFrame';

export function ChatSlot() {
  const t = useWorkspaceText();
  const width = useShellLayoutStore((s) => s.chatWidth);
  const { min, max } = COLUMN_LIMITS.chat;
  return (
    <ColumnFrame width={width} min={min} max={max} testId="chat-column" className="border-l border-edge">
      <ColumnHeader title={t('shell.assistant')} icon={<Bot className="h-3.5 w-3.5" aria-hidden />} />
      <ColumnPlaceholder text={t('shell.assistantComing')} />
    </ColumnFrame>
  );
}
