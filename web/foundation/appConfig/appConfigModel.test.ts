import { describe, expect, it } from 'vitest';
import { announcementDismissPath, appConfigLocale, appConfigUrl, isHeroAnnouncement, parseAppConfig } from './appConfigModel';
import { titleColour } from './accent';

describe('application configuration request', () => {
  it('carries app, platform, version and locale', () => {
    const url = new URL(appConfigUrl('https://api.example.com', { platform: 'linux', version: '1.1.23', locale: 'es' }));
    expect(url.pathname).toBe('/app/config');
    expect(Object.fromEntries(url.searchParams)).toEqual({ app: 'vask_terminal', platform: 'linux', version: '1.1.23', locale: 'es' });
  });

  it.each([
    ['es-MX', 'es'],
    ['ES', 'es'],
    ['de-DE', 'en'],
    [null, 'en'],
  ])('language %s asks for %s', (tag, expected) => {
    expect(appConfigLocale(tag)).toBe(expected);
  });

  it.each([
    ['spring-launch', '/app/announcement/spring-launch/dismiss'],
    ['../../auth/logout', '/app/announcement/..%2F..%2Fauth%2Flogout/dismiss'],
    ['a b?c#d', '/app/announcement/a%20b%3Fc%23d/dismiss'],
  ])('encodes the announcement id %s into its dismiss path', (id, expected) => {
    expect(announcementDismissPath(id)).toBe(expected);
  });
});

describe('reading the answer', () => {
  it('falls back to the defaults for an empty or malformed answer', () => {
    for (const answer of [null, [], 'text', {}]) {
      expect(parseAppConfig(answer)).toEqual({ versionStatus: 'ok', latestVersion: null, forceUpdate: null, announcement: null, optionsFlowEnabled: true });
    }
  });

  it.each([
    [false, false],
    [true, true],
    ['false', true],
    [0, true],
  ])('optionsFlowEnabled %j reads %s', (value, expected) => {
    expect(parseAppConfig({ optionsFlowEnabled: value }).optionsFlowEnabled).toBe(expected);
  });

  it('reads a forced update, defaulting its illustration and keeping it undismissible unless told', () => {
    const { forceUpdate } = parseAppConfig({ forceUpdate: { title: 'Update', body: 'Now', illustration: 'dragon', ctaUrl: 'https://x.example' } });
    expect(forceUpdate).toMatchObject({ title: 'Update', illustration: 'rocket', dismissible: false, ctaUrl: 'https://x.example', ctaLabel: null });
  });

  it('ignores an announcement without an id', () => {
    expect(parseAppConfig({ announcement: { title: 'No id' } }).announcement).toBeNull();
  });

  it.each([
    [{ id: 'a', presentation: 'hero' }, true],
    [{ id: 'a', type: 'update_required' }, true],
    [{ id: 'a', type: 'maintenance' }, false],
  ])('%j is full-window: %s', (raw, expected) => {
    expect(isHeroAnnouncement(parseAppConfig({ announcement: raw }).announcement!)).toBe(expected);
  });

  it.each([
    ['maintenance', null, '#f97316'],
    ['update_required', null, '#ef4444'],
    ['announcement', '#00ff88', '#00ff88'],
    ['announcement', 'red; background: url(x)', '#d4a94a'],
  ])('title colour of %s with accent %s is %s', (type, accent, expected) => {
    expect(titleColour(type, accent)).toBe(expected);
  });
});
