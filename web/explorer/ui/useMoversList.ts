/**
 * One foldable mover list (a country, a crypto tier, forex): shows the stored rows at once, loads
 * when unfolded with nothing good to show, reloads on an interval and when the window regains
 * focus, and stores each good answer with its time.
 */
import { useCallback, useEffect, useRef, useState } from 'react';
import { readString, writeString } from '../../foundation/storage/storage';
import { fetchMovers, type MoversSource } from '../api';
import { readStoredMovers, shouldLoad, type MoverRow, type MoversStatus } from '../logic/movers';

export const MOVERS_RELOAD_MS = 180_000;

export interface MoversList {
  rows: MoverRow[];
  status: MoversStatus;
  reloading: boolean;
  load: () => void;
}

export function useMoversList(source: MoversSource, storeKey: string | null, entryKey: string, open: boolean, startDelayMs: number): MoversList {
  const [rows, setRows] = useState<MoverRow[]>(() => (storeKey ? (readStoredMovers(safeParse(readString(storeKey)))[entryKey]?.items ?? []) : []));
  const [status, setStatus] = useState<MoversStatus>('idle');
  const [reloading, setReloading] = useState(false);
  const statusRef = useRef(status);
  statusRef.current = status;
  const sourceText = JSON.stringify(source);

  const load = useCallback(() => {
    setStatus('loading');
    setReloading(true);
    fetchMovers(JSON.parse(sourceText) as MoversSource)
      .then((fresh) => {
        setRows(fresh);
        setStatus(fresh.length === 0 ? 'empty' : 'ready');
        if (storeKey && fresh.length > 0) {
          const all = readStoredMovers(safeParse(readString(storeKey)));
          all[entryKey] = { items: fresh, ts: Date.now() };
          writeString(storeKey, JSON.stringify(all));
        }
      })
      .catch(() => setStatus('failed'))
      .finally(() => setReloading(false));
  }, [sourceText, storeKey, entryKey]);

  useEffect(() => {
    if (!open || !shouldLoad(statusRef.current, 'unfold')) return;
    const timer = setTimeout(load, startDelayMs);
    return () => clearTimeout(timer);
  }, [open, load, startDelayMs]);

  useEffect(() => {
    if (!open) return;
    const interval = setInterval(() => {
      if (shouldLoad(statusRef.current, 'interval')) load();
    }, MOVERS_RELOAD_MS);
    const onFocus = () => {
      if (shouldLoad(statusRef.current, 'focus')) load();
    };
    window.addEventListener('focus', onFocus);
    return () => {
      clearInterval(interval);
      window.removeEventListener('focus', onFocus);
    };
  }, [open, load]);

  return { rows, status, reloading, load };
}

function safeParse(text: string | null): unknown {
  try {
    return text === null ? null : JSON.parse(text);
  } catch {
    return null;
  }
}
