import type { Dictionary } from './types';

export const de = {
  system: {
    retry: 'Erneut versuchen',
    dismiss: 'Schließen',
    close: 'Schließen',
    widgetError: 'Widget-Fehler',
    tryAgain: 'Erneut versuchen',
    loading: 'Wird geladen…',
    connecting: 'Verbinde…',
    offline: 'Keine Internetverbindung. Prüfe dein Netzwerk oder VPN.',
    stalled: 'Die Server von Vask sind nicht erreichbar. Deine Verbindung ist möglicherweise instabil, blockiert oder gefiltert.',
    connectionInterrupted: 'Verbindung unterbrochen',
    connectionRestored: 'Verbindung wiederhergestellt',
    notifications: 'Benachrichtigungen',
    deleteAccount: 'Konto löschen',
    update: {
      updateNow: 'Jetzt aktualisieren',
      downloadFallback: 'Das Update konnte nicht gestartet werden. Lade die neueste Version von unserer Website oder aus deinem App Store herunter.',
      later: 'Später',
    },
  },
  updates: {
    banner: {
      available: 'Neues Update verfügbar',
      updateNow: 'Jetzt aktualisieren',
      installing: 'Update wird installiert... {progress}%',
    },
    check: {
      upToDate: 'Du verwendest die neueste Version.',
      available: 'Version {version} ist verfügbar.',
      checking: 'Es wird bereits nach Updates gesucht…',
      installing: 'Ein Update wird bereits installiert.',
      unsupported: 'Diese Version wird über den Store aktualisiert, aus dem sie stammt.',
      offline: 'Der Update-Server ist nicht erreichbar. Prüfe deine Verbindung und versuche es erneut.',
      failed: 'Die Suche nach Updates ist fehlgeschlagen: {reason}',
      unknownReason: 'unbekannter Fehler',
    },
  },
  portfolio: {
    error: {
      network: {
        body: 'Netzwerk- oder Serverfehler. Bitte erneut versuchen.',
      },
    },
  },
  g8: {
    aiLanguage: {
      title: 'Sprache der KI-Antworten',
      auto: 'Automatisch (wie Oberfläche)',
    },
  },
  welcome: {
    title: 'Willkommen bei Vask Terminal',
    subtitle: 'Märkte, Research und ein KI-Analyst in einem Fenster.',
    getStarted: 'Loslegen',
    signIn: 'Anmelden',
    haveAccount: 'Schon ein Konto?',
  },
  auth: {
    loginTitle: 'Bei Vask anmelden',
    registerTitle: 'Vask-Konto erstellen',
    email: 'E-Mail',
    password: 'Passwort',
    login: 'Anmelden',
    register: 'Konto erstellen',
    working: 'Einen Moment…',
    noAccount: 'Noch kein Konto?',
    createOne: 'Jetzt erstellen',
    haveAccount: 'Schon ein Konto?',
    back: 'Zurück',
  },
  onboarding: {
    introTitle: 'Deine Märkte, ein Terminal',
    introBody: 'Docke die Panels an, die du brauchst, frag den KI-Analysten alles und halte dein Research an einem Ort.',
    continue: 'Weiter',
    skip: 'Überspringen',
  },
  shell: {
    signedInAs: 'Angemeldet als {email}',
    logOut: 'Abmelden',
    workspaceComing: 'Dein Arbeitsbereich wird eingerichtet.',
    dashboard: 'Markt-Dashboard',
  },
  panels: {
    coming: '{panel} kommt mit einem der nächsten Updates.',
  },
} satisfies Dictionary;
