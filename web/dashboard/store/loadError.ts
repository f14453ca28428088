/** What a failed load keeps for the error box: the safe text and the HTTP status, if any. */
import { ApiError } from '../../foundation/api';

export interface LoadError {
  message: string;
  status: number | null;
}

export function toLoadError(error: unknown, fallback: string): LoadError {
  if (error instanceof ApiError) return { message: error.message || fallback, status: error.status };
  if (error instanceof Error && error.message) return { message: error.message, status: null };
  return { message: fallback, status: null };
}
