/** The API server's origin: its filing archive pages stand in for the SEC's site. */
import { apiUrl } from '../../foundation/api/requestHeaders';

function originOf(url: string): string | undefined {
  try {
    return new URL(url).origin;
  } catch {
    return undefined;
  }
}

export const FILING_ARCHIVE_ORIGIN = originOf(apiUrl('/'));
