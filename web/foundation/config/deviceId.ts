/** The per-install identifier reported with the configuration request, the session ping and analytics. */
import { BOOT_KEYS } from '../storage/keys';
import { readString, writeString } from '../storage/storage';

let cached: string | null = null;

function newDeviceId(): string {
  const cryptoApi = globalThis.crypto as Crypto | undefined;
  if (cryptoApi && typeof cryptoApi.randomUUID === 'function') return cryptoApi.randomUUID();
  const random = Math.random().toString(36).slice(2, 10).padEnd(8, '0');
  return `vask-${Date.now().toString(36)}-${random}`;
}

/** The stored id, created on first use; null when local storage cannot keep one. */
export function getOrCreateDeviceId(): string | null {
  if (cached) return cached;
  const stored = readString(BOOT_KEYS.deviceId);
  if (stored) {
    cached = stored;
    return cached;
  }
  const created = newDeviceId();
  if (!writeString(BOOT_KEYS.deviceId, created)) return null;
  cached = created;
  return cached;
}
