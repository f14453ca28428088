/** Keeps a rendering fault in one answer from taking the column down: the text shows plain. */
import { Component, type ReactNode } from 'react';

interface Props {
  fallbackText: string;
  children: ReactNode;
}

export class AnswerBoundary extends Component<Props, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  override componentDidCatch(error: unknown): void {
    console.error('[Vask:chat] an answer could not be drawn:', error);
  }

  override render(): ReactNode {
    if (this.state.failed) return <div className="whitespace-pre-wrap break-words text-[13px] leading-relaxed text-zinc-300">{this.props.fallbackText}</div>;
    return this.props.children;
  }
}
