import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useLocaleStore } from '../i18n/localeStore';
import type { InterfaceLanguage } from '../i18n/languages';
import type { ToastRequest } from '../toasts/toastQueue';
import type { UpdateOffer, UpdaterBackend } from './shellUpdater';
import { createUpdateStore, type UpdateState } from './updateStore';
import { checkForUpdatesOnRequest, registerUpdateService } from './updateService';

const offer: UpdateOffer = { handle: { rid: 3, version: '2.4.0' }, version: '2.4.0', body: null, date: null };
const never = () => new Promise<never>(() => {});

interface Case {
  name: string;
  check: UpdaterBackend['check'];
  start?: Partial<UpdateState>;
  inShell?: boolean;
  kind: ToastRequest['kind'];
  /** The toast's text in each interface language. */
  text: Record<InterfaceLanguage, string>;
}

// Every way the menu's check can end, with the toast the user sees.
const cases: Case[] = [
  {
    name: 'nothing newer',
    check: async () => null,
    kind: 'success',
    text: {
      en: "You're running the latest version.",
      es: 'Tienes la versión más reciente.',
      de: 'Du verwendest die neueste Version.',
      fr: 'Vous utilisez la dernière version.',
    },
  },
  {
    name: 'a newer release',
    check: async () => offer,
    kind: 'info',
    text: {
      en: 'Version 2.4.0 is available.',
      es: 'La versión 2.4.0 está disponible.',
      de: 'Version 2.4.0 ist verfügbar.',
      fr: 'La version 2.4.0 est disponible.',
    },
  },
  {
    name: 'a release the updater rejects',
    check: () => Promise.reject('the release description is not valid JSON'),
    kind: 'error',
    text: {
      en: "Couldn't check for updates: the release description is not valid JSON",
      es: 'No se pudieron buscar actualizaciones: the release description is not valid JSON',
      de: 'Die Suche nach Updates ist fehlgeschlagen: the release description is not valid JSON',
      fr: 'Impossible de rechercher des mises à jour : the release description is not valid JSON',
    },
  },
  {
    name: 'an unreachable release server',
    check: () => Promise.reject(new Error('the update check failed: connection refused')),
    kind: 'error',
    text: {
      en: "Couldn't reach the update server. Check your connection and try again.",
      es: 'No se pudo conectar con el servidor de actualizaciones. Comprueba tu conexión e inténtalo de nuevo.',
      de: 'Der Update-Server ist nicht erreichbar. Prüfe deine Verbindung und versuche es erneut.',
      fr: 'Impossible de joindre le serveur de mises à jour. Vérifiez votre connexion et réessayez.',
    },
  },
  {
    name: 'a failure without a reason',
    check: () => Promise.reject(''),
    kind: 'error',
    text: {
      en: "Couldn't check for updates: unknown error",
      es: 'No se pudieron buscar actualizaciones: error desconocido',
      de: 'Die Suche nach Updates ist fehlgeschlagen: unbekannter Fehler',
      fr: 'Impossible de rechercher des mises à jour : erreur inconnue',
    },
  },
  {
    name: 'a check already running',
    check: never,
    start: { status: 'checking' },
    kind: 'info',
    text: {
      en: 'Already checking for updates…',
      es: 'Ya se están buscando actualizaciones…',
      de: 'Es wird bereits nach Updates gesucht…',
      fr: 'Recherche de mises à jour déjà en cours…',
    },
  },
  {
    name: 'an installation under way',
    check: never,
    start: { status: 'downloading' },
    kind: 'info',
    text: {
      en: 'An update is already being installed.',
      es: 'Ya se está instalando una actualización.',
      de: 'Ein Update wird bereits installiert.',
      fr: 'Une mise à jour est déjà en cours d’installation.',
    },
  },
  {
    name: 'a build that does not update itself',
    check: never,
    inShell: false,
    kind: 'info',
    text: {
      en: 'This version is updated through the store it came from.',
      es: 'Esta versión se actualiza desde la tienda de la que procede.',
      de: 'Diese Version wird über den Store aktualisiert, aus dem sie stammt.',
      fr: 'Cette version est mise à jour par la boutique dont elle provient.',
    },
  },
];

const languages: InterfaceLanguage[] = ['en', 'es', 'de', 'fr'];
const table = cases.flatMap((c) => languages.map((language) => [c.name, language, c] as const));

describe('Check for Updates from the menu', () => {
  beforeEach(() => vi.spyOn(console, 'warn').mockImplementation(() => {}));
  afterEach(() => {
    registerUpdateService(null);
    useLocaleStore.getState().setLocale('en');
    vi.restoreAllMocks();
  });

  it.each(table)('answers %s with one toast (%s)', async (_, language, c) => {
    useLocaleStore.getState().setLocale(language);
    const store = createUpdateStore({
      backend: { check: c.check, downloadAndInstall: async () => {}, restart: async () => {} },
      inShell: () => c.inShell ?? true,
      isMicrosoftStoreBuild: () => false,
      report: () => {},
    });
    if (c.start) store.setState(c.start);
    registerUpdateService({ checkForUpdates: () => store.getState().checkForUpdates(), updateOnRequest: async () => false });

    const notify = vi.fn<(request: ToastRequest) => void>();
    await checkForUpdatesOnRequest(notify);

    expect(notify).toHaveBeenCalledTimes(1);
    expect(notify.mock.calls[0]![0]).toMatchObject({ kind: c.kind, message: c.text[language] });
  });

  it('answers even before the updater has loaded, and when the updater itself throws', async () => {
    const notify = vi.fn<(request: ToastRequest) => void>();
    await expect(checkForUpdatesOnRequest(notify)).resolves.toEqual({ kind: 'unsupported' });
    registerUpdateService({
      checkForUpdates: () => Promise.reject(new Error('bridge gone')),
      updateOnRequest: async () => false,
    });
    await expect(checkForUpdatesOnRequest(notify)).resolves.toEqual({ kind: 'failed', message: 'bridge gone' });
    expect(notify.mock.calls.map(([r]) => r.kind)).toEqual(['info', 'error']);
    expect(notify.mock.calls[1]![0].message).toBe("Couldn't check for updates: bridge gone");
  });
});
