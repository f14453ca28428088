/** One poll of an attempt's result, through the API client and without an access token. */
import { apiClient } from '../../../foundation/api/apiClient';
import { buildPollUrl } from '../logic/authorizationUrl';
import { readPollReply, type PollOutcome } from '../logic/pollReply';
import type { Provider } from '../providerConfig';

/** Rejects on a network failure; every answer, good or bad, becomes an outcome. */
export async function pollAttempt(provider: Provider, verifier: string): Promise<PollOutcome> {
  const answer = await apiClient.anonymous(buildPollUrl('', provider, verifier), { method: 'GET' });
  return readPollReply(answer.status, answer.body);
}
