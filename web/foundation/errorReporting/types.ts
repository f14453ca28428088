/**
 * The seam to an error-reporting service. The page talks only to this interface; a vendor SDK is
 * wrapped behind it and loaded only when the build configures a project key.
 */

export interface ErrorReportingOptions {
  dsn: string;
  environment: string;
  release: string;
  sendDefaultPii: boolean;
  tracesSampleRate: number;
  browserTracing: boolean;
  initialTags: Readonly<Record<string, string>>;
}

export interface ErrorReportContext {
  tags?: Readonly<Record<string, string>>;
  contexts?: Readonly<Record<string, Readonly<Record<string, unknown>>>>;
  /** False for errors nobody caught (window error, unhandled rejection). */
  handled?: boolean;
}

/** What the page hands to the service once its own filters let an event through. */
export interface ErrorReport {
  error: unknown;
  message: string;
  context: ErrorReportContext;
}

export interface ReportedUser {
  id: string;
  email?: string;
  role?: string;
}

export interface ErrorReportingSdk {
  init(options: ErrorReportingOptions): void;
  capture(report: ErrorReport): void;
  setUser(user: ReportedUser | null): void;
  /** Sends what is queued; resolves when done or after the time limit. */
  flush(timeoutMs: number): Promise<void>;
}
