/** Hands a chosen analysis to the assistant: agent hint, chat unfolded, a new tab, then the message. */
import { buildWidgetPrompt, podForWidget, promptLabel, type PromptInput } from '../logic/quickPrompts';

export interface ChatHandOff {
  setAgentHint(agent: string, now: number): void;
  isChatCollapsed(): boolean;
  toggleChat(): void;
  newTab(): void;
  sendMessage(text: string, displayLabel: string, hiddenText: string): Promise<void> | void;
  now(): number;
}

/** Returns false when the widget's pod has no such option (nothing is sent). */
export function sendQuickPrompt(optionId: string, input: PromptInput, chat: ChatHandOff): boolean {
  const option = podForWidget(input.widgetId)?.options.find((o) => o.id === optionId);
  if (!option) return false;
  const prompt = buildWidgetPrompt(option, input);
  const label = promptLabel(option, input.widgetTitle);
  chat.setAgentHint(option.forceAgent, chat.now());
  if (chat.isChatCollapsed()) chat.toggleChat();
  chat.newTab();
  void Promise.resolve(chat.sendMessage(label, label, prompt)).catch(() => {});
  return true;
}
