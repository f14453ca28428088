/** The headers every API request carries. */
import { CLIENT_IDENTITY } from '../config/distribution';
import { API_URL } from '../config/buildConfig';

export function apiUrl(path: string): string {
  return `${API_URL}${path}`;
}

export function commonHeaders(accessToken: string | null, contentType = true): Record<string, string> {
  const headers: Record<string, string> = { 'X-Client': CLIENT_IDENTITY };
  if (contentType) headers['Content-Type'] = 'application/json';
  if (accessToken) headers.Authorization = `Bearer ${accessToken}`;
  return headers;
}
