import { describe, expect, it, vi } from 'vitest';
import { ANALYTICS_KEYS } from '../storage/keys';
import type { Analytics } from './analytics';

describe('analytics before start-up', () => {
  it('holds early calls and replays them in order once the instance is installed', async () => {
    vi.resetModules();
    const { analytics, installAnalytics } = await import('./facade');
    analytics.track('early', { a: 1 });
    analytics.emit('chat', 'message_sent', {});
    const calls: string[] = [];
    const target = {
      track: (event: string) => calls.push(`track:${event}`),
      emit: (surface: string, action: string) => calls.push(`emit:${surface}.${action}`),
    } as unknown as Analytics;
    installAnalytics(target);
    analytics.track('late');
    expect(calls).toEqual(['track:early', 'emit:chat.message_sent', 'track:late']);
  });

  it('answers isEnabled from the stored opt-out before start-up', async () => {
    vi.resetModules();
    localStorage.setItem(ANALYTICS_KEYS.optOut, 'true');
    const { analytics } = await import('./facade');
    expect(analytics.isEnabled()).toBe(false);
  });
});
