import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const de = {
  intro: {
    progress: 'Schritt {current} von {total}',
    back: '←',
    backLabel: 'Zurück',
    next: 'Weiter',
    start: "Los geht's",
    skip: 'Überspringen',
    welcome: { title: 'Deine Märkte, ein Terminal', body: 'Docke die Panels an, die du brauchst, frag den KI-Analysten alles und behalte deine Recherche an einem Ort.' },
    proof: {
      title: 'Gebaut für deine Art zu handeln',
      body: 'Aktien, Krypto, Devisen und Rohstoffe nebeneinander, mit einem Analysten, der seine Quellen zeigt.',
      points: { markets: 'Live-Kurse aus vier Märkten', desks: 'Vorgefertigte Makro- und Krypto-Desks', analyst: 'Antworten mit Charts und Quellen' },
    },
  },
  deskStep: {
    title: 'Wähle deinen Desk',
    subtitle: 'Wähle ein Startlayout. Du kannst es später jederzeit ändern.',
    continue: 'Weiter',
    widgets: '{count} Widgets',
    choices: 'Startlayouts',
  },
  tours: {
    progress: 'Schritt {current} von {total}',
    buttons: { next: 'Weiter', gotIt: 'Verstanden', done: 'Fertig', skip: 'Überspringen', showMe: 'Zeig es mir', skipTour: 'Tour überspringen', seeAll: 'Alle Touren', notNow: 'Nicht jetzt' },
    welcome: {
      title: 'Willkommen bei Vask',
      description: 'Die drei Handgriffe, die das Terminal schnell machen.',
      hello: { title: 'Willkommen bei Vask', body: 'Eine Minute für die Handgriffe, die das Terminal schnell machen.' },
      drag: { title: 'Assets in den Chat ziehen', body: 'Zieh eine Zeile aus dem Explorer auf das Chatfeld. Der Analyst antwortet dann mit Blick auf dieses Asset.' },
      modes: { title: 'Zwei Tempi und Live-Quellen', body: 'Schnelle Antworten in Sekunden, Tiefensuche, wenn es darauf ankommt. Schalte Live-Quellen ein, um zu sehen, worauf eine Antwort beruht.' },
      palette: { title: '⌘K ist deine Fernbedienung', body: 'Drück ⌘K für die Befehlspalette: Symbole, Panels, Vorlagen und Slash-Befehle in einem Feld. Probier es jetzt.' },
      done: { title: 'Alles bereit', body: 'Wiederhole diese Tour oder probiere die anderen jederzeit in den Einstellungen.' },
    },
    watchlist: {
      title: 'Watchlist-Profi',
      description: 'Listen, Ordner und Schnellhinzufügen.',
      lists: { title: 'Hier leben deine Watchlists', body: 'Wechsle Listen, lege Ordner an und sieh die Kurse live.' },
      select: { title: 'Mehrfachauswahl + Ziehen', body: 'Mit Umschalt- oder ⌘-Klick mehrere Zeilen wählen und in einen Ordner, den Chat oder das Dock ziehen.' },
      quickAdd: { title: 'Schnell hinzufügen mit ⌘K', body: 'Drück ⌘K, tippe /watchlist und drück Enter. Im Dialog „Zur Watchlist hinzufügen“ das Symbol eingeben und Hinzufügen drücken.' },
    },
    chat: {
      title: 'KI-Chat für Fortgeschrittene',
      description: 'Tabs, Anhänge und Modi.',
      tabs: { title: 'Ein Tab pro Unterhaltung', body: 'Halte Fragen in eigenen Tabs getrennt; jeder merkt sich seinen Kontext.' },
      attach: { title: 'PDFs und Bilder anhängen', body: 'Füge einen Bericht, eine Meldung oder einen Chart-Screenshot hinzu und frag danach.' },
      modes: { title: 'Den richtigen Modus wählen', body: 'Schnell für kurze Antworten, Tiefensuche für gründliche Recherche mit Quellen.' },
    },
  },
} satisfies Dictionary;
