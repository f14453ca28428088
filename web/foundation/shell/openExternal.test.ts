import { afterEach, describe, expect, it, vi } from 'vitest';
import { isWebUrl, openExternalUrl } from './openExternal';

describe('opening links outside', () => {
  afterEach(() => {
    delete window.__VASK_INTERNALS__;
    vi.restoreAllMocks();
  });

  it.each([
    ['https://example.com/a', true],
    ['http://example.com', true],
    ['javascript:alert(1)', false],
    ['JAVASCRIPT:alert(1)', false],
    ['file:///etc/passwd', false],
    ['mailto:a@example.com', false],
    ['/relative', false],
    ['', false],
    [null, false],
  ])('%s is a web address: %s', (url, expected) => {
    expect(isWebUrl(url)).toBe(expected);
  });

  it('uses the shell opener inside the shell', async () => {
    const invoke = vi.fn(() => Promise.resolve(null));
    window.__VASK_INTERNALS__ = { invoke };
    const open = vi.spyOn(window, 'open');
    await expect(openExternalUrl('https://example.com')).resolves.toBe(true);
    expect(invoke).toHaveBeenCalledWith('plugin:opener|open_url', { url: 'https://example.com' });
    expect(open).not.toHaveBeenCalled();
  });

  it('reports a refusal of the shell opener', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    window.__VASK_INTERNALS__ = { invoke: () => Promise.reject('not allowed by scope') };
    await expect(openExternalUrl('https://example.com')).resolves.toBe(false);
  });

  it('opens a new tab without a way back to this page in a browser', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(openExternalUrl('https://example.com')).resolves.toBe(true);
    expect(open).toHaveBeenCalledWith('https://example.com', '_blank', 'noopener,noreferrer');
  });

  it('never opens anything but http(s)', async () => {
    const open = vi.spyOn(window, 'open');
    const invoke = vi.fn();
    window.__VASK_INTERNALS__ = { invoke };
    await expect(openExternalUrl('javascript:alert(1)')).resolves.toBe(false);
    expect(open).not.toHaveBeenCalled();
    expect(invoke).not.toHaveBeenCalled();
  });
});
