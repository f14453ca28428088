/** Contains a widget's render error: its own crash box with Retry and Report; the rest keeps working. */
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { openExternalUrl } from '../../foundation/shell/openExternal';
import { Button } from '../../ui';
import { crashMessage, crashReportUrl } from './reportUrl';

const ISSUE_TRACKER_URL: string = (import.meta.env.VASK_ISSUE_TRACKER_URL as string | undefined) || 'https://github.com/vask-terminal/vask-terminal/issues/new';

interface Props {
  name: string;
  children: ReactNode;
  texts: { crashed: string; retry: string; report: string };
}

interface State {
  error: unknown;
  stack: string;
  componentStack: string;
  failed: boolean;
}

export class WidgetErrorBoundary extends Component<Props, State> {
  state: State = { error: null, stack: '', componentStack: '', failed: false };

  static getDerivedStateFromError(error: unknown): Partial<State> {
    return { error, failed: true, stack: error instanceof Error ? (error.stack ?? '') : '' };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error(`[WidgetErrorBoundary] Widget "${this.props.name}" crashed:`, error);
    this.setState({ componentStack: info.componentStack ?? '' });
  }

  private report = () => {
    const url = crashReportUrl(ISSUE_TRACKER_URL, {
      widgetName: this.props.name,
      message: crashMessage(this.state.error),
      stack: this.state.stack,
      componentStack: this.state.componentStack,
      userAgent: typeof navigator === 'undefined' ? '' : navigator.userAgent,
    });
    void openExternalUrl(url);
  };

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <div role="alert" className="flex h-full flex-col items-center justify-center gap-2 p-3 text-center">
        <p className="text-xs font-semibold text-red-300">{this.props.texts.crashed}</p>
        <p className="max-w-full break-words font-mono text-[11px] text-muted">{crashMessage(this.state.error)}</p>
        <div className="flex gap-2">
          <Button size="sm" onClick={() => this.setState({ error: null, failed: false, stack: '', componentStack: '' })}>
            {this.props.texts.retry}
          </Button>
          <Button size="sm" variant="ghost" onClick={this.report}>
            {this.props.texts.report}
          </Button>
        </div>
      </div>
    );
  }
}
