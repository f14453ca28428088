/**
 * The once-a-day switch to a desk named "Today" at application start. Pure: the caller reads the
 * stored values, applies the decision and writes what it says.
 */
import type { Workspace } from './workspaceModel';

export interface TodayInputs {
  now: Date;
  lastOpenDay: string | null;
  autoloadDisabled: boolean;
  workspaces: readonly Workspace[];
  activeId: string | null;
}

export interface TodayDecision {
  /** The day key to store, or null to leave it. */
  storeDay: string | null;
  /** The desk to switch to, or null. */
  switchTo: string | null;
  /** Always written: the start time (ISO 8601). */
  openedAt: string;
}

const TODAY_NAMES = ['today', 'hoy'];

/** UTC date "YYYY-MM-DD". */
export function utcDayKey(now: Date): string {
  return now.toISOString().slice(0, 10);
}

export function decideTodaySwitch(inputs: TodayInputs): TodayDecision {
  const day = utcDayKey(inputs.now);
  const openedAt = inputs.now.toISOString();
  if (inputs.lastOpenDay === day) return { storeDay: null, switchTo: null, openedAt };
  if (inputs.autoloadDisabled) return { storeDay: day, switchTo: null, openedAt };
  const today = inputs.workspaces.find((ws) => TODAY_NAMES.includes(ws.name.trim().toLowerCase()));
  if (!today) return { storeDay: day, switchTo: null, openedAt };
  if (today.id === inputs.activeId) return { storeDay: null, switchTo: null, openedAt };
  return { storeDay: day, switchTo: today.id, openedAt };
}
