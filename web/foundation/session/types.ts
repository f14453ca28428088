/** The signed-in account as the API server returns it; unknown fields are kept as received. */
export interface UserRecord {
  id: string;
  email: string;
  name?: string;
  /** "GUEST" for a guest account, "ADMIN" for administrators, anything else an ordinary account. */
  role?: string;
  createdAt?: string;
  [field: string]: unknown;
}

export interface SessionData {
  accessToken: string;
  refreshToken: string;
  user: UserRecord;
}

export function isUserRecord(value: unknown): value is UserRecord {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return false;
  const v = value as Record<string, unknown>;
  if (typeof v.id !== 'string' || v.id === '') return false;
  if (v.email !== undefined && v.email !== null && typeof v.email !== 'string') return false;
  return true;
}

function isToken(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

/** A session object received from the server or another window, checked field by field. */
export function asSessionData(value: unknown): SessionData | null {
  if (!value || typeof value !== 'object') return null;
  const v = value as Record<string, unknown>;
  if (!isToken(v.accessToken) || !isToken(v.refreshToken) || !isUserRecord(v.user)) return null;
  return { accessToken: v.accessToken, refreshToken: v.refreshToken, user: v.user };
}
