/** The assistant's own texts, one entry per interface language (English is the fallback). */
import type { InlineText } from '../foundation/i18n/inline';

type T = InlineText;

export const TEXTS = {
  newChat: { en: 'New Chat', es: 'Nuevo chat', de: 'Neuer Chat', fr: 'Nouveau chat' },
  newChatTooltip: { en: 'New chat', es: 'Nuevo chat', de: 'Neuer Chat', fr: 'Nouveau chat' },
  closeTab: { en: 'Close tab', es: 'Cerrar pestaña', de: 'Tab schließen', fr: 'Fermer l’onglet' },
  history: { en: 'History', es: 'Historial', de: 'Verlauf', fr: 'Historique' },
  newChatButton: { en: '+ New Chat', es: '+ Nuevo chat', de: '+ Neuer Chat', fr: '+ Nouveau chat' },
  noConversations: { en: 'No conversations yet', es: 'Aún no hay conversaciones', de: 'Noch keine Unterhaltungen', fr: 'Aucune conversation' },
  newConversation: { en: 'New conversation', es: 'Nueva conversación', de: 'Neue Unterhaltung', fr: 'Nouvelle conversation' },
  conversation: { en: 'Conversation', es: 'Conversación', de: 'Unterhaltung', fr: 'Conversation' },
  deleteConversation: { en: 'Delete conversation', es: 'Eliminar conversación', de: 'Unterhaltung löschen', fr: 'Supprimer la conversation' },
  assistantName: { en: 'Vask AI', es: 'Vask AI', de: 'Vask AI', fr: 'Vask AI' },
  tagline: {
    en: "Ask what a chatbot can't — live prices, insider trades, SEC filings, with every source timestamped.",
    es: 'Pregunta lo que un chatbot no puede: precios en vivo, operaciones de insiders, informes de la SEC, con cada fuente fechada.',
    de: 'Frag, was ein Chatbot nicht kann — Live-Kurse, Insider-Trades, SEC-Berichte, jede Quelle mit Zeitstempel.',
    fr: 'Demandez ce qu’un chatbot ne peut pas — cours en direct, transactions d’initiés, dépôts SEC, chaque source horodatée.',
  },
  notAdvice: {
    en: 'For informational purposes only. Not financial advice.',
    es: 'Solo con fines informativos. No es asesoramiento financiero.',
    de: 'Nur zu Informationszwecken. Keine Finanzberatung.',
    fr: 'À titre informatif uniquement. Pas un conseil financier.',
  },
  attachHint: {
    en: 'Drop a PDF or an image on the chat to ask about it.',
    es: 'Suelta un PDF o una imagen en el chat para preguntar sobre ello.',
    de: 'Lege ein PDF oder Bild im Chat ab, um danach zu fragen.',
    fr: 'Déposez un PDF ou une image dans le chat pour poser une question.',
  },
  placeholder: { en: 'Ask about any asset…', es: 'Pregunta sobre cualquier activo…', de: 'Frag nach einem beliebigen Wert…', fr: 'Posez une question sur un actif…' },
  send: { en: 'Send', es: 'Enviar', de: 'Senden', fr: 'Envoyer' },
  stopGenerating: { en: 'Stop generating', es: 'Detener', de: 'Generierung stoppen', fr: 'Arrêter' },
  retry: { en: 'Retry', es: 'Reintentar', de: 'Erneut versuchen', fr: 'Réessayer' },
  copy: { en: 'Copy', es: 'Copiar', de: 'Kopieren', fr: 'Copier' },
  copied: { en: 'Copied', es: 'Copiado', de: 'Kopiert', fr: 'Copié' },
  scrollToLatest: { en: 'Scroll to latest', es: 'Ir al final', de: 'Zum Neuesten', fr: 'Aller au plus récent' },
  noAnswer: { en: "Couldn't get a response", es: 'No se obtuvo respuesta', de: 'Keine Antwort erhalten', fr: 'Aucune réponse reçue' },
  failedAnswer: {
    en: 'I hit a technical problem processing that request. Please try again in a few seconds — if it persists, try rephrasing your question.',
    es: 'Tuve un problema técnico al procesar la solicitud. Inténtalo de nuevo en unos segundos; si persiste, reformula la pregunta.',
    de: 'Bei der Bearbeitung ist ein technisches Problem aufgetreten. Versuche es in ein paar Sekunden erneut — falls es bleibt, formuliere die Frage um.',
    fr: 'Un problème technique est survenu pendant le traitement. Réessayez dans quelques secondes — si cela persiste, reformulez votre question.',
  },
  deepTooLong: {
    en: 'Deep Research queries are limited to 2,000 characters. Shorten your question and try again.',
    es: 'Las consultas de Deep Research están limitadas a 2.000 caracteres. Acorta tu pregunta e inténtalo de nuevo.',
    de: 'Deep-Research-Anfragen sind auf 2.000 Zeichen begrenzt. Kürze deine Frage und versuche es erneut.',
    fr: 'Les requêtes Deep Research sont limitées à 2 000 caractères. Raccourcissez votre question et réessayez.',
  },
  deepRejected: {
    en: 'Deep Research could not accept this question. Rephrase it (between 5 and 2,000 characters) and try again.',
    es: 'Deep Research no pudo aceptar esta pregunta. Reformúlala (entre 5 y 2.000 caracteres) e inténtalo de nuevo.',
    de: 'Deep Research konnte diese Frage nicht annehmen. Formuliere sie um (5 bis 2.000 Zeichen) und versuche es erneut.',
    fr: 'Deep Research n’a pas pu accepter cette question. Reformulez-la (entre 5 et 2 000 caractères) et réessayez.',
  },
  interrupted: {
    en: 'The answer was interrupted.',
    es: 'La respuesta se interrumpió.',
    de: 'Die Antwort wurde unterbrochen.',
    fr: 'La réponse a été interrompue.',
  },
  stopped: { en: 'Stopped', es: 'Detenido', de: 'Gestoppt', fr: 'Arrêté' },
  defaultDisclaimer: {
    en: 'Informational purposes only — not investment advice.',
    es: 'Solo con fines informativos — no es asesoramiento financiero.',
    de: 'Nur zu Informationszwecken — keine Anlageberatung.',
    fr: 'À titre informatif uniquement — pas un conseil en investissement.',
  },
  confidence: { en: 'Confidence', es: 'Confianza', de: 'Konfidenz', fr: 'Confiance' },
  confidenceHigh: { en: 'High', es: 'Alta', de: 'Hoch', fr: 'Élevée' },
  confidenceMedium: { en: 'Medium', es: 'Media', de: 'Mittel', fr: 'Moyenne' },
  confidenceLow: { en: 'Low', es: 'Baja', de: 'Niedrig', fr: 'Faible' },
  asOf: { en: 'as of', es: 'a las', de: 'Stand', fr: 'à' },
  takingLonger: { en: 'Taking longer than usual', es: 'Está tardando más de lo normal', de: 'Dauert länger als üblich', fr: 'Plus long que d’habitude' },
  takingLongerNote: {
    en: 'Complex queries can take a minute. Your response is being generated.',
    es: 'Las consultas complejas pueden tardar un minuto. Tu respuesta se está generando.',
    de: 'Komplexe Anfragen können eine Minute dauern. Deine Antwort wird erstellt.',
    fr: 'Les requêtes complexes peuvent prendre une minute. Votre réponse est en cours.',
  },
  connectionSlow: { en: 'Connection may be slow', es: 'La conexión puede ser lenta', de: 'Die Verbindung ist evtl. langsam', fr: 'La connexion est peut-être lente' },
  connectionSlowNote: {
    en: "The AI is still processing your request. If it doesn't respond, your conversation is saved — you can come back later.",
    es: 'La IA sigue procesando tu solicitud. Si no responde, tu conversación está guardada: puedes volver más tarde.',
    de: 'Die KI bearbeitet deine Anfrage noch. Falls sie nicht antwortet, ist deine Unterhaltung gespeichert — du kannst später zurückkommen.',
    fr: 'L’IA traite encore votre demande. Si elle ne répond pas, votre conversation est enregistrée — vous pourrez revenir plus tard.',
  },
  analyzing: { en: 'Analyzing…', es: 'Analizando…', de: 'Analysiere…', fr: 'Analyse…' },
  analyzingProgress: { en: 'Analyzing ({done}/{total})…', es: 'Analizando ({done}/{total})…', de: 'Analysiere ({done}/{total})…', fr: 'Analyse ({done}/{total})…' },
  analyzedOne: { en: 'Analyzed 1 source', es: '1 fuente analizada', de: '1 Quelle analysiert', fr: '1 source analysée' },
  analyzedMany: { en: 'Analyzed {count} sources', es: '{count} fuentes analizadas', de: '{count} Quellen analysiert', fr: '{count} sources analysées' },
  failedCount: { en: '{count} failed', es: '{count} fallidas', de: '{count} fehlgeschlagen', fr: '{count} en échec' },
  source: { en: 'Source', es: 'Fuente', de: 'Quelle', fr: 'Source' },
  query: { en: 'Query', es: 'Consulta', de: 'Abfrage', fr: 'Requête' },
  stepCompleted: { en: 'completed', es: 'completado', de: 'abgeschlossen', fr: 'terminé' },
  stepRunning: { en: 'in progress…', es: 'en curso…', de: 'läuft…', fr: 'en cours…' },
  stepFailed: { en: 'failed', es: 'fallido', de: 'fehlgeschlagen', fr: 'échec' },
  stepInterrupted: { en: 'interrupted', es: 'interrumpido', de: 'unterbrochen', fr: 'interrompu' },
  copyRaw: { en: 'Copy raw', es: 'Copiar datos', de: 'Rohdaten kopieren', fr: 'Copier le brut' },
  suggestionHint: { en: 'Press {n} to ask', es: 'Pulsa {n} para preguntar', de: 'Drücke {n} zum Fragen', fr: 'Appuyez sur {n} pour demander' },
} satisfies Record<string, T>;

export const FALLBACK_SUGGESTION_TEXTS: readonly [T, T, T] = [
  {
    en: 'Create a price alert for {symbol}',
    es: 'Crear una alerta de precio para {symbol}',
    de: 'Preisalarm für {symbol} erstellen',
    fr: 'Créer une alerte de prix pour {symbol}',
  },
  {
    en: 'Add {symbol} to my watchlist',
    es: 'Añadir {symbol} a mi lista de seguimiento',
    de: '{symbol} zu meiner Watchlist hinzufügen',
    fr: 'Ajouter {symbol} à ma liste de suivi',
  },
  {
    en: 'Compare {symbol} with its closest peers',
    es: 'Comparar {symbol} con sus competidores más cercanos',
    de: '{symbol} mit den engsten Wettbewerbern vergleichen',
    fr: 'Comparer {symbol} à ses pairs les plus proches',
  },
];

export interface Starter {
  label: T;
  hint: T;
  question: T;
}

export const STARTERS: readonly Starter[] = [
  {
    label: { en: 'Live Price', es: 'Precio en vivo', de: 'Live-Kurs', fr: 'Cours en direct' },
    hint: { en: 'Real-time quote, source-timestamped', es: 'Cotización en tiempo real, con hora de la fuente', de: 'Echtzeitkurs mit Quellzeit', fr: 'Cotation en temps réel, horodatée' },
    question: { en: "What's NVDA doing right now?", es: '¿Qué está haciendo NVDA ahora mismo?', de: 'Was macht NVDA gerade?', fr: 'Que fait NVDA en ce moment ?' },
  },
  {
    label: { en: 'Analyze', es: 'Analizar', de: 'Analysieren', fr: 'Analyser' },
    hint: { en: 'Stocks, crypto, FX, commodities', es: 'Acciones, cripto, divisas, materias primas', de: 'Aktien, Krypto, Devisen, Rohstoffe', fr: 'Actions, crypto, devises, matières premières' },
    question: { en: 'Analyze NVDA fundamentals and technicals', es: 'Analiza los fundamentales y técnicos de NVDA', de: 'Analysiere Fundamentaldaten und Technik von NVDA', fr: 'Analyse les fondamentaux et la technique de NVDA' },
  },
  {
    label: { en: 'Compare', es: 'Comparar', de: 'Vergleichen', fr: 'Comparer' },
    hint: { en: 'Side-by-side multi-asset', es: 'Varios activos lado a lado', de: 'Mehrere Werte nebeneinander', fr: 'Plusieurs actifs côte à côte' },
    question: { en: 'Compare TSLA vs RIVN over 6 months', es: 'Compara TSLA vs RIVN en 6 meses', de: 'Vergleiche TSLA und RIVN über 6 Monate', fr: 'Compare TSLA et RIVN sur 6 mois' },
  },
  {
    label: { en: 'News & Sentiment', es: 'Noticias y sentimiento', de: 'News & Stimmung', fr: 'Actus & sentiment' },
    hint: { en: 'Curated news + AI sentiment', es: 'Noticias seleccionadas + sentimiento IA', de: 'Kuratierte News + KI-Stimmung', fr: 'Actus choisies + sentiment IA' },
    question: { en: 'Latest news and sentiment on $SPY', es: 'Últimas noticias y sentimiento sobre $SPY', de: 'Neueste News und Stimmung zu $SPY', fr: 'Dernières actus et sentiment sur $SPY' },
  },
  {
    label: { en: 'Filings & Insiders', es: 'Informes e insiders', de: 'Berichte & Insider', fr: 'Dépôts & initiés' },
    hint: { en: 'SEC EDGAR + Form 4', es: 'SEC EDGAR + Form 4', de: 'SEC EDGAR + Form 4', fr: 'SEC EDGAR + Form 4' },
    question: { en: 'Recent insider trades and 10-Q for META', es: 'Operaciones recientes de insiders y 10-Q de META', de: 'Aktuelle Insider-Trades und 10-Q von META', fr: 'Transactions d’initiés récentes et 10-Q de META' },
  },
  {
    label: { en: 'Macro & Fed', es: 'Macro y Fed', de: 'Makro & Fed', fr: 'Macro & Fed' },
    hint: { en: 'Rates, CPI, FOMC, ECB', es: 'Tipos, IPC, FOMC, BCE', de: 'Zinsen, CPI, FOMC, EZB', fr: 'Taux, IPC, FOMC, BCE' },
    question: { en: 'FOMC outlook and yield curve right now', es: 'Perspectivas del FOMC y curva de tipos ahora', de: 'FOMC-Ausblick und Zinskurve aktuell', fr: 'Perspectives du FOMC et courbe des taux maintenant' },
  },
];
