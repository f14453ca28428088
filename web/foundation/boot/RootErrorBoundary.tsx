/**
 * Contains render errors: logs them, reports them with the boundary's scope, and shows a small
 * "Widget error" box whose Retry renders the subtree again. Used at the root and around widgets.
 */
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { reportError } from '../errorReporting/errorReporting';
import { useTranslation } from '../i18n/useTranslation';
import { rearmFailedLazyModules } from './lazyModule';
import { Button } from '../../ui/Button';

export interface RootErrorBoundaryProps {
  scope: string;
  children: ReactNode;
  /** Replaces the default box; receives the error and the retry action. */
  fallback?: (error: unknown, retry: () => void) => ReactNode;
}

interface BoundaryState {
  error: unknown;
  failed: boolean;
}

export class RootErrorBoundary extends Component<RootErrorBoundaryProps, BoundaryState> {
  state: BoundaryState = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): BoundaryState {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('[ErrorBoundary]', error, info.componentStack);
    reportError(error, {
      tags: { boundary: this.props.scope },
      contexts: { react: { componentStack: info.componentStack ?? '' } },
    });
  }

  private retry = () => {
    // A module that failed to load gets a fresh attempt, not its cached failure.
    rearmFailedLazyModules();
    this.setState({ error: null, failed: false });
  };

  render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    if (this.props.fallback) return this.props.fallback(this.state.error, this.retry);
    return <ErrorBox onRetry={this.retry} />;
  }
}

function ErrorBox({ onRetry }: { onRetry: () => void }) {
  const t = useTranslation();
  return (
    <div role="alert" className="flex h-full min-h-[96px] w-full items-center justify-center p-4">
      <div className="flex flex-col items-center gap-3 rounded-lg border border-edge bg-panel px-5 py-4 text-sm">
        <span className="text-muted">{t('system.widgetError')}</span>
        <Button
          variant="bare"
          onClick={onRetry}
          className="rounded-md border border-edge px-3 py-1.5 text-xs font-medium text-ink hover:bg-white/5"
        >
          {t('system.retry')}
        </Button>
      </div>
    </div>
  );
}
