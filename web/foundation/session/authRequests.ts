/**
 * The session's own requests to the API server. They use the transport directly, outside the
 * client's retry and refresh machinery, each with its own time limit.
 */
import { HttpStatusError, requestJson } from '../api/directRequest';
import type { SessionAssertion } from '../api/sessionGeneration';
import { requestWithSession } from './bearerRequest';
import { asSessionData, isUserRecord, type SessionData, type UserRecord } from './types';

export const ME_TIMEOUT_MS = 10_000;
export const APPLE_TIMEOUT_MS = 20_000;
/** E-mail sign-in, registration and reset: a hung request must not leave the form disabled. */
export const EMAIL_AUTH_TIMEOUT_MS = 20_000;

export interface SignInReply extends SessionData {
  isNewUser?: boolean;
}

export interface ApplePayload {
  identityToken: string;
  authorizationCode: string;
  email?: string | null;
  fullName?: unknown;
}

function unreadable(): HttpStatusError {
  return new HttpStatusError(200, 'The server sent an unreadable reply', null);
}

function asSignInReply(body: unknown): SignInReply {
  const session = asSessionData(body);
  if (!session) throw unreadable();
  const isNewUser = (body as { isNewUser?: unknown }).isNewUser;
  return typeof isNewUser === 'boolean' ? { ...session, isNewUser } : session;
}

export async function fetchMe(accessToken: string): Promise<UserRecord> {
  const body = await requestJson('/auth/me', { method: 'GET', bearer: accessToken, timeoutMs: ME_TIMEOUT_MS });
  if (!isUserRecord(body)) throw unreadable();
  return body;
}

/** Sent so that it survives the reload that follows sign-out. */
export async function sendLogout(accessToken: string, refreshToken: string): Promise<void> {
  await requestJson('/auth/logout', { method: 'POST', body: { refreshToken }, bearer: accessToken, keepalive: true });
}

export async function postLogin(email: string, password: string): Promise<SignInReply> {
  return asSignInReply(await requestJson('/auth/login', { method: 'POST', body: { email, password }, timeoutMs: EMAIL_AUTH_TIMEOUT_MS }));
}

export async function postRegister(email: string, password: string, name?: string): Promise<SignInReply> {
  const trimmed = name?.trim();
  const body = trimmed ? { email, password, name: trimmed } : { email, password };
  return asSignInReply(await requestJson('/auth/register', { method: 'POST', body, timeoutMs: EMAIL_AUTH_TIMEOUT_MS }));
}

export async function postApple(payload: ApplePayload): Promise<SignInReply> {
  const body = {
    identityToken: payload.identityToken,
    authorizationCode: payload.authorizationCode,
    email: payload.email ?? null,
    fullName: payload.fullName ?? null,
  };
  return asSignInReply(await requestJson('/auth/apple', { method: 'POST', body, timeoutMs: APPLE_TIMEOUT_MS }));
}

export async function postGoogle(idToken: string): Promise<SignInReply> {
  return asSignInReply(await requestJson('/auth/google', { method: 'POST', body: { idToken } }));
}

export async function postForgotPassword(email: string): Promise<void> {
  await requestJson('/auth/forgot-password', { method: 'POST', body: { email }, timeoutMs: EMAIL_AUTH_TIMEOUT_MS });
}

/** Deletes the signed-in account on the server. */
export async function deleteMe(assert: SessionAssertion): Promise<void> {
  await requestWithSession('/users/me', { method: 'DELETE' }, assert);
}

/** Adds an e-mail address to the account; resolves with the fields the server sends back. */
export async function postEmail(email: string, assert: SessionAssertion): Promise<Record<string, unknown>> {
  const reply = await requestWithSession<unknown>('/auth/email', { method: 'POST', body: { email } }, assert);
  return reply && typeof reply === 'object' && !Array.isArray(reply) ? (reply as Record<string, unknown>) : {};
}
