/**
 * One window sends the watchlist outbox at a time: the Web Lock "vask:watchlist-sync". Where the
 * page has no Web Locks the task simply runs (a single window has no one to race).
 */
export const WATCHLIST_SYNC_LOCK = 'vask:watchlist-sync';

export async function withWatchlistSyncLock(task: () => Promise<void>): Promise<boolean> {
  const locks = typeof navigator === 'undefined' ? undefined : navigator.locks;
  if (!locks) {
    await task();
    return true;
  }
  return locks.request(WATCHLIST_SYNC_LOCK, { ifAvailable: true }, async (lock) => {
    if (!lock) return false;
    await task();
    return true;
  });
}
