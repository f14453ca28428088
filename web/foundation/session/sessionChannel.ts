/**
 * The broadcast channel that keeps every window of the application on one session. Without
 * broadcast channels (or when one cannot be opened) each window simply stands alone.
 */
import { randomId } from '../api/randomId';
import { parseSessionMessage, SESSION_CHANNEL_NAME, type SessionMessage } from './sessionMessages';
import type { SessionData } from './types';

export const SESSION_REQUEST_WAIT_MS = 350;

interface ChannelLike {
  postMessage(message: unknown): void;
  close(): void;
  onmessage: ((event: MessageEvent) => void) | null;
}

export class SessionChannel {
  private readonly channel: ChannelLike | null;
  private readonly waiting = new Map<string, (session: SessionData) => void>();

  constructor(onMessage: (message: SessionMessage) => void) {
    this.channel = SessionChannel.open();
    if (!this.channel) return;
    this.channel.onmessage = (event: MessageEvent) => {
      const message = parseSessionMessage(event.data);
      if (!message) return;
      if (message.type === 'session-response') {
        const resolve = this.waiting.get(message.requestId);
        if (resolve) {
          const { accessToken, refreshToken, user } = message;
          resolve({ accessToken, refreshToken, user });
        }
        return;
      }
      onMessage(message);
    };
  }

  private static open(): ChannelLike | null {
    const Channel = (globalThis as { BroadcastChannel?: new (name: string) => ChannelLike }).BroadcastChannel;
    if (typeof Channel !== 'function') return null;
    try {
      return new Channel(SESSION_CHANNEL_NAME);
    } catch {
      return null;
    }
  }

  post(message: SessionMessage): void {
    try {
      this.channel?.postMessage(message);
    } catch (error) {
      console.warn('[Auth] Could not reach the other windows:', error instanceof Error ? error.message : error);
    }
  }

  /** Asks the other windows for their session; null when none answers in time. */
  request(waitMs: number = SESSION_REQUEST_WAIT_MS): Promise<SessionData | null> {
    if (!this.channel) return Promise.resolve(null);
    const requestId = randomId();
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        this.waiting.delete(requestId);
        resolve(null);
      }, waitMs);
      this.waiting.set(requestId, (session) => {
        clearTimeout(timer);
        this.waiting.delete(requestId);
        resolve(session);
      });
      this.post({ type: 'session-request', requestId });
    });
  }

  close(): void {
    if (!this.channel) return;
    this.channel.onmessage = null;
    this.channel.close();
  }
}
