/** Usage events of the chat. Reporting never changes what the chat does. */
import { analytics } from '../../foundation/analytics/facade';
import type { ChatMessage, ChatTab } from './chatTypes';

export function contentLengthBucket(length: number): string {
  if (length < 50) return '<50';
  if (length < 200) return '50-200';
  if (length < 500) return '200-500';
  return '500+';
}

export function latencyBucket(ms: number): string {
  if (ms < 1_000) return '<1s';
  if (ms < 5_000) return '1-5s';
  if (ms < 15_000) return '5-15s';
  if (ms < 60_000) return '15-60s';
  if (ms < 300_000) return '1-5m';
  return '5m+';
}

export interface SentInfo {
  tab: ChatTab;
  text: string;
  chatMode: string;
  useSearch: boolean;
  persona: string | null;
}

function safely(report: () => void): void {
  try {
    report();
  } catch {
    /* analytics never reaches the chat */
  }
}

export function reportMessageSent({ tab, text, chatMode, useSearch, persona }: SentInfo): void {
  safely(() => {
    const earlier = tab.messages.filter((m) => m.role === 'user').length;
    const context = tab.currentContext;
    analytics.emit('chat', 'message_sent', {
      messageIndex: earlier,
      isFirstMessage: earlier === 0,
      chatMode,
      useSearch,
      persona,
      contextTypes: [...new Set(context.map((a) => a.type))],
      contextSymbolCount: context.length,
      contentLengthBucket: contentLengthBucket(text.length),
      conversationId: tab.conversationId ?? tab.id,
    });
    if (earlier === 0) {
      analytics.firstQuery(chatMode);
      const facade = analytics as unknown as Record<string, unknown>;
      const aiAnalysis = facade.useAiAnalysis ?? facade.recordAiAnalysis;
      if (typeof aiAnalysis === 'function') aiAnalysis(chatMode, context[0]?.type ?? 'NONE', context.length);
    }
    analytics.trackFirstChat(chatMode);
  });
}

export function reportResponse(tab: ChatTab, answer: ChatMessage, agentUsed: string | undefined, stoppedByUser: boolean, now: number): void {
  safely(() => {
    const steps = answer.toolSteps ?? [];
    analytics.emit('chat', 'response_received', {
      messageIndex: tab.messages.filter((m) => m.role === 'user').length - 1,
      latencyMsBucket: latencyBucket(now - tab.streamStartedAt),
      hadToolStep: steps.length > 0,
      toolStepCount: steps.length,
      agentUsed: agentUsed ?? null,
      stoppedByUser,
    });
  });
}

export function reportSetting(action: 'mode_toggled' | 'search_toggled' | 'persona_changed', value: unknown): void {
  safely(() => analytics.emit('chat', action, { value }));
}
