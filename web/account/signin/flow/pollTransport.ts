/** One poll of an attempt's result, through the shell's HTTP client and without an access token. */
import { commonHeaders } from '../../../foundation/api/requestHeaders';
import { shellFetch } from '../../../foundation/api/shellFetch';
import { API_URL } from '../../../foundation/config/buildConfig';
import { buildPollUrl } from '../logic/authorizationUrl';
import { readPollReply, type PollOutcome } from '../logic/pollReply';
import type { Provider } from '../providerConfig';

function parseBody(text: string): unknown {
  try {
    return text.trim() === '' ? null : JSON.parse(text);
  } catch {
    return null;
  }
}

/** Rejects on a network failure; every answer, good or bad, becomes an outcome. */
export async function pollAttempt(provider: Provider, verifier: string): Promise<PollOutcome> {
  const response = await shellFetch(buildPollUrl(API_URL, provider, verifier), {
    method: 'GET',
    headers: commonHeaders(null, false),
  });
  const body = parseBody(await response.text());
  return readPollReply(response.status, body);
}
