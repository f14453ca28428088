/**
 * The messages a failed sign-in shows. Server replies are never shown raw: only a plain sentence
 * from a 4xx answer passes, everything else becomes one of the fixed texts below.
 */
import { displayableDetail } from '../api/errorDetail';
import { pick, type InlineText } from '../i18n/inline';

export const AUTH_ERROR_TEXTS = {
  invalidCredentials: {
    en: 'Invalid email or password',
    es: 'Correo o contraseña incorrectos',
    de: 'E-Mail-Adresse oder Passwort ist falsch',
    fr: 'Adresse e-mail ou mot de passe incorrect',
  },
  emailTaken: {
    en: 'Email already registered',
    es: 'El correo ya está registrado',
    de: 'Diese E-Mail-Adresse ist bereits registriert',
    fr: 'Adresse e-mail déjà enregistrée',
  },
  tooManyAttempts: {
    en: 'Too many attempts. Please try again later.',
    es: 'Demasiados intentos. Inténtalo más tarde.',
    de: 'Zu viele Versuche. Bitte versuche es später erneut.',
    fr: 'Trop de tentatives. Veuillez réessayer plus tard.',
  },
  unreachable: {
    en: "Couldn't reach the server. Please check your connection and try again.",
    es: 'No se pudo conectar con el servidor. Comprueba tu conexión e inténtalo de nuevo.',
    de: 'Der Server ist nicht erreichbar. Bitte prüfe deine Verbindung und versuche es erneut.',
    fr: 'Impossible de joindre le serveur. Vérifiez votre connexion et réessayez.',
  },
  unexpected: {
    en: 'An unexpected error occurred',
    es: 'Se produjo un error inesperado',
    de: 'Ein unerwarteter Fehler ist aufgetreten',
    fr: "Une erreur inattendue s'est produite",
  },
  appleTimeout: {
    en: "Apple sign-in: couldn't reach the server in time. Please check your connection and try again.",
    es: 'Inicio de sesión con Apple: el servidor no respondió a tiempo. Comprueba tu conexión e inténtalo de nuevo.',
    de: 'Anmeldung mit Apple: Der Server hat nicht rechtzeitig geantwortet. Bitte prüfe deine Verbindung und versuche es erneut.',
    fr: "Connexion avec Apple : le serveur n'a pas répondu à temps. Vérifiez votre connexion et réessayez.",
  },
  appleUnreachable: {
    en: "Apple sign-in: couldn't reach the server. Please check your connection and try again.",
    es: 'Inicio de sesión con Apple: no se pudo conectar con el servidor. Comprueba tu conexión e inténtalo de nuevo.',
    de: 'Anmeldung mit Apple: Der Server ist nicht erreichbar. Bitte prüfe deine Verbindung und versuche es erneut.',
    fr: 'Connexion avec Apple : impossible de joindre le serveur. Vérifiez votre connexion et réessayez.',
  },
  appleUnexpected: {
    en: 'Apple sign-in failed unexpectedly. Please try again.',
    es: 'El inicio de sesión con Apple falló de forma inesperada. Inténtalo de nuevo.',
    de: 'Die Anmeldung mit Apple ist unerwartet fehlgeschlagen. Bitte versuche es erneut.',
    fr: 'La connexion avec Apple a échoué de manière inattendue. Veuillez réessayer.',
  },
  accountLinkRequired: {
    en: 'An account with this email already exists. Sign in with your password and confirm your email address, then continue with Apple or Google again.',
    es: 'Ya existe una cuenta con este correo. Inicia sesión con tu contraseña y confirma tu dirección de correo; después vuelve a continuar con Apple o Google.',
    de: 'Für diese E-Mail-Adresse gibt es bereits ein Konto. Melde dich mit deinem Passwort an und bestätige deine E-Mail-Adresse, dann fahre erneut mit Apple oder Google fort.',
    fr: "Un compte existe déjà avec cette adresse e-mail. Connectez-vous avec votre mot de passe et confirmez votre adresse e-mail, puis continuez de nouveau avec Apple ou Google.",
  },
} satisfies Record<string, InlineText>;

/** The server's code for a provider identity whose address belongs to an unconfirmed account. */
export const ACCOUNT_LINK_REQUIRED_CODE = 'account_link_required';

function codeOf(error: unknown): string | null {
  if (!error || typeof error !== 'object') return null;
  const body = (error as { body?: unknown }).body;
  if (!body || typeof body !== 'object') return null;
  const code = (body as { code?: unknown }).code;
  return typeof code === 'string' ? code : null;
}

/** The message for a provider sign-in the server refused with `code`, or null for other codes. */
export function providerRefusalMessage(code: unknown): string | null {
  return code === ACCOUNT_LINK_REQUIRED_CODE ? pick(AUTH_ERROR_TEXTS.accountLinkRequired) : null;
}

// Words of a request the shell refused because of its URL scope.
const REFUSAL_WORDS = ['not allowed', 'scope', 'forbidden', 'permission denied', 'url not allowed'];

function messageOf(error: unknown): string {
  if (error instanceof Error || error instanceof DOMException) return error.message;
  if (typeof error === 'string') return error;
  return '';
}

function statusOf(error: unknown): number | null {
  if (!error || typeof error !== 'object') return null;
  const status = (error as { status?: unknown }).status;
  return typeof status === 'number' ? status : null;
}

function nameOf(error: unknown): string {
  if (!error || typeof error !== 'object') return '';
  const name = (error as { name?: unknown }).name;
  return typeof name === 'string' ? name : '';
}

function mentionsRefusal(message: string): boolean {
  const lower = message.toLowerCase();
  return REFUSAL_WORDS.some((word) => lower.includes(word));
}

function isTimeoutOrAbort(error: unknown): boolean {
  const name = nameOf(error);
  return name === 'TimeoutError' || name === 'AbortError';
}

function isNetworkish(error: unknown): boolean {
  if (error instanceof TypeError) return true;
  const name = nameOf(error);
  if (name === 'NetworkFailureError' || name === 'OfflineError') return true;
  return mentionsRefusal(messageOf(error));
}

/** A server message fit to show, or null. */
function serverSentence(error: unknown): string | null {
  const status = statusOf(error);
  if (status === null) return null;
  return displayableDetail(status, messageOf(error));
}

/** The message for a failed e-mail sign-in, registration or password reset. */
export function signInErrorMessage(error: unknown): string {
  const status = statusOf(error);
  if (status === 401) return pick(AUTH_ERROR_TEXTS.invalidCredentials);
  if (status === 409) return pick(AUTH_ERROR_TEXTS.emailTaken);
  if (status === 429) return pick(AUTH_ERROR_TEXTS.tooManyAttempts);
  if (status === null && (isNetworkish(error) || isTimeoutOrAbort(error))) {
    // Only the page's own offline notice speaks for itself: a transport's words ("Connection
    // refused", "Host not found") are English internals of the network stack, never a message.
    return nameOf(error) === 'OfflineError' ? messageOf(error) : pick(AUTH_ERROR_TEXTS.unreachable);
  }
  if (status !== null) return serverSentence(error) ?? pick(AUTH_ERROR_TEXTS.unexpected);
  const own = messageOf(error).trim();
  return own !== '' ? own : pick(AUTH_ERROR_TEXTS.unexpected);
}

/** The message for a failed native Apple sign-in exchange. */
export function appleSignInErrorMessage(error: unknown): string {
  const refusal = providerRefusalMessage(codeOf(error));
  if (refusal) return refusal;
  if (statusOf(error) === null) {
    if (isTimeoutOrAbort(error)) return pick(AUTH_ERROR_TEXTS.appleTimeout);
    if (isNetworkish(error)) return pick(AUTH_ERROR_TEXTS.appleUnreachable);
    const own = messageOf(error).trim();
    return own !== '' ? own : pick(AUTH_ERROR_TEXTS.appleUnexpected);
  }
  return serverSentence(error) ?? pick(AUTH_ERROR_TEXTS.appleUnexpected);
}
