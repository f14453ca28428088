import { describe, expect, it, vi } from 'vitest';
import { attachDeepLinkRouter, createDeepLinkRouter, type DeepLinkDeps } from './router';

const USER = encodeURIComponent(JSON.stringify({ id: 'u1', email: 'a@b.c' }));
const ATTEMPT = 'a'.repeat(64);
const CALLBACK = `vask://auth-callback?accessToken=secret-a&refreshToken=secret-r&user=${USER}&attempt=${ATTEMPT}`;

function fakeDeps(overrides: Partial<DeepLinkDeps> = {}) {
  const steps: string[] = [];
  const events: Event[] = [];
  const warnings: unknown[][] = [];
  const deps: DeepLinkDeps = {
    listen: vi.fn(async () => () => {}),
    focusWindow: vi.fn(async () => {
      steps.push('focus');
    }),
    setTokens: vi.fn(async (a: string) => {
      steps.push(`setTokens ${a}`);
    }),
    isPendingAttempt: vi.fn((hash: string) => hash === ATTEMPT),
    endAttempt: vi.fn((hash: string) => {
      steps.push(`end ${hash.slice(0, 4)}`);
    }),
    rememberAttributionToken: vi.fn((token: string) => {
      steps.push(`attribution ${token}`);
    }),
    track: vi.fn((event: string) => {
      steps.push(`track ${event}`);
    }),
    dispatch: vi.fn((event: Event) => {
      events.push(event);
      steps.push(`dispatch ${event.type}`);
    }),
    warn: vi.fn((...args: unknown[]) => {
      warnings.push(args);
    }),
    ...overrides,
  };
  return { deps, steps, events, warnings };
}

describe('deep-link router', () => {
  it('handles each URL of a delivery in order, skipping other schemes', async () => {
    const { deps, steps, events } = fakeDeps();
    await createDeepLinkRouter(deps).deliver([
      CALLBACK,
      'https://example.com/?token=x',
      'vask://attribution?token=att-1',
      'vask://brokerage/callback?status=abandoned',
      'vask://something-else',
    ]);
    expect(steps).toEqual([
      'focus',
      'end aaaa',
      'setTokens secret-a',
      'track auth_succeeded',
      'dispatch vask:auth-deeplink-complete',
      'focus',
      'attribution att-1',
      'track deep_link_attribution_token',
      'focus',
      'track deep_link_brokerage_callback',
      'dispatch brokerage-connect-callback',
      'focus',
    ]);
    expect(deps.track).toHaveBeenCalledWith('auth_succeeded', { method: 'oauth_deeplink' });
    expect((events[1] as CustomEvent).detail).toEqual({ status: 'ABANDONED' });
  });

  it('waits for setTokens before the next URL, across deliveries too', async () => {
    let finish: () => void = () => {};
    const { deps, steps } = fakeDeps({
      setTokens: vi.fn(() => new Promise<void>((resolve) => (finish = () => { steps.push('tokens applied'); resolve(); }))),
    });
    const router = createDeepLinkRouter(deps);
    const first = router.deliver([CALLBACK]);
    const second = router.deliver(['vask://attribution?token=later']);
    await new Promise((r) => setTimeout(r, 0));
    expect(steps).toEqual(['focus', 'end aaaa']);
    finish();
    await Promise.all([first, second]);
    expect(steps.indexOf('tokens applied')).toBeLessThan(steps.indexOf('attribution later'));
  });

  it.each([
    ['a missing token', `vask://auth-callback?accessToken=secret-a&user=${USER}`],
    ['a missing user', 'vask://auth-callback?accessToken=secret-a&refreshToken=secret-r'],
    ['an attribution link without a token', 'vask://attribution'],
  ])('ignores %s apart from bringing the window forward', async (_, url) => {
    const { deps, steps } = fakeDeps();
    await createDeepLinkRouter(deps).deliver([url]);
    expect(steps).toEqual(['focus']);
  });

  it.each([
    ['no attempt', `vask://auth-callback?accessToken=secret-a&refreshToken=secret-r&user=${USER}`],
    ['an attempt this page did not start', `vask://auth-callback?accessToken=secret-a&refreshToken=secret-r&user=${USER}&attempt=${'b'.repeat(64)}`],
  ])('ignores a complete callback with %s: no login by a foreign link', async (_, url) => {
    const { deps, steps } = fakeDeps();
    await createDeepLinkRouter(deps).deliver([url]);
    expect(steps).toEqual(['focus']);
    expect(deps.setTokens).not.toHaveBeenCalled();
  });

  it('signs in once for a link delivered twice', async () => {
    let pending = true;
    const { deps } = fakeDeps({
      isPendingAttempt: vi.fn(() => pending),
      endAttempt: vi.fn(() => {
        pending = false;
      }),
    });
    await createDeepLinkRouter(deps).deliver([CALLBACK, CALLBACK]);
    expect(deps.setTokens).toHaveBeenCalledTimes(1);
    expect(deps.dispatch).toHaveBeenCalledTimes(1);
  });

  it('logs a failure with scheme and host only and goes on with the next URL', async () => {
    const { deps, steps, warnings } = fakeDeps({
      setTokens: vi.fn(async () => {
        throw new Error('store refused secret-a');
      }),
    });
    await createDeepLinkRouter(deps).deliver([
      `vask://auth-callback?accessToken=secret-a&refreshToken=secret-r&user=%7Bsecret-user&attempt=${ATTEMPT}`,
      'http://[broken?token=secret-t',
      CALLBACK,
      'vask://attribution?token=att-2',
    ]);
    expect(warnings).toEqual([
      ['[deep-link] failed to parse URL', 'user is not valid JSON', { scheme: 'vask', host: 'auth-callback' }],
      ['[deep-link] failed to parse URL', 'not a URL', { scheme: 'http', host: '[broken' }],
      ['[deep-link] failed to parse URL', 'Error', { scheme: 'vask', host: 'auth-callback' }],
    ]);
    expect(JSON.stringify(warnings)).not.toMatch(/secret/);
    expect(steps).toContain('attribution att-2');
    expect(deps.dispatch).not.toHaveBeenCalled();
  });

  it('ignores payloads that are not lists of strings', async () => {
    const { deps, steps } = fakeDeps();
    const router = createDeepLinkRouter(deps);
    for (const payload of [null, 'vask://attribution?token=x', { urls: [] }, [42, null]]) await router.deliver(payload);
    expect(steps).toEqual([]);
  });

  it('a focus request that fails changes nothing', async () => {
    const { deps, steps } = fakeDeps({ focusWindow: vi.fn(async () => Promise.reject(new Error('no window'))) });
    await createDeepLinkRouter(deps).deliver(['vask://attribution?token=att-3']);
    expect(steps).toEqual(['attribution att-3', 'track deep_link_attribution_token']);
  });
});

describe('attachDeepLinkRouter', () => {
  it('routes what the shell delivers on its deep-link event', async () => {
    let handler: (payload: unknown) => void = () => {};
    const { deps, steps } = fakeDeps({
      listen: vi.fn(async (event: string, h: (payload: unknown) => void) => {
        expect(event).toBe('deep-link');
        handler = h;
        return () => {};
      }),
    });
    expect(await attachDeepLinkRouter(deps)).toBe(true);
    handler(['vask://attribution?token=att-4']);
    await vi.waitFor(() => expect(steps).toContain('attribution att-4'));
  });

  it('stays inactive with one log line when there is no shell to listen to', async () => {
    const { deps, warnings } = fakeDeps({ listen: vi.fn(async () => Promise.reject(new Error('The desktop shell is not available'))) });
    expect(await attachDeepLinkRouter(deps)).toBe(false);
    expect(warnings).toEqual([['[deep-link] init failed (likely web/dev target):', 'The desktop shell is not available']]);
  });
});
