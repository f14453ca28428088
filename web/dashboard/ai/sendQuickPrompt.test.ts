import { describe, expect, it, vi } from 'vitest';
import { sendQuickPrompt, type ChatHandOff } from './sendQuickPrompt';

function fakeChat(collapsed: boolean) {
  const calls: string[] = [];
  const chat: ChatHandOff & { calls: string[] } = {
    calls,
    setAgentHint: vi.fn((agent: string) => void calls.push(`hint:${agent}`)),
    isChatCollapsed: () => collapsed,
    toggleChat: vi.fn(() => void calls.push('unfold')),
    newTab: vi.fn(() => void calls.push('newTab')),
    sendMessage: vi.fn((text: string, label: string, hidden: string) => void calls.push(`send:${text}|${label}|${hidden.split('\n')[0]}`)),
    now: () => 1_000,
  };
  return chat;
}

describe('sendQuickPrompt', () => {
  it('leaves the hint, unfolds a folded chat, opens a tab and sends label and prompt', () => {
    const chat = fakeChat(true);
    expect(sendQuickPrompt('internals-read', { widgetId: 'movers', widgetTitle: 'Movers' }, chat)).toBe(true);
    expect(chat.calls).toEqual([
      'hint:technical_analysis',
      'unfold',
      'newTab',
      'send:Market Internals Read - Movers|Market Internals Read - Movers|[Widget Context: Movers | movers]',
    ]);
  });

  it('leaves an open chat as it is', () => {
    const chat = fakeChat(false);
    sendQuickPrompt('heatmap-reversal-watch', { widgetId: 'sector-heatmap', widgetTitle: 'Mapa de calor' }, chat);
    expect(chat.calls).toEqual(['hint:comparison', 'newTab', 'send:Reversal Watchlist - Mapa de calor|Reversal Watchlist - Mapa de calor|[Widget Context: Mapa de calor | sector-heatmap]']);
  });

  it('does nothing for an option outside the widget pod', () => {
    const chat = fakeChat(true);
    expect(sendQuickPrompt('btc-beta', { widgetId: 'movers', widgetTitle: 'Movers' }, chat)).toBe(false);
    expect(chat.calls).toEqual([]);
  });
});
