/**
 * Desks (saved workspaces): their stored shape, the checks applied when they are read, names,
 * icons and the size cap of a snapshot. Pure code; the store keeps the state.
 */
import type { DashboardLayouts } from '../../dashboard';
import type { PanelDescriptor } from '../../foundation/panels/panelProps';

export interface WorkspaceSnapshot {
  dashboardLayout?: DashboardLayouts;
  pinnedWidgetIds?: string[];
  watchlistSymbols?: string[];
  activeTabs?: PanelDescriptor[];
  activeTabId?: string | null;
  preferredWatchlistId?: string;
  templateId?: string;
}

export interface Workspace {
  id: string;
  name: string;
  icon?: string;
  createdAt: number;
  updatedAt: number;
  snapshot: WorkspaceSnapshot;
}

/** Longest accepted snapshot, as UTF-8 bytes of its JSON text. */
export const SNAPSHOT_CAP_BYTES = 256 * 1024;
export const NAME_MAX_LENGTH = 48;
export const UNTITLED_NAME = 'Untitled workspace';

export const WORKSPACE_ICONS = [
  'Globe', 'Bitcoin', 'Flag', 'ChartBar', 'TrendingUp', 'Briefcase', 'Landmark', 'Building2', 'Fuel', 'Zap', 'Layers',
] as const;
/** Icons the dialog offers, plus those templates give the desks made from them. */
export type WorkspaceIcon = (typeof WORKSPACE_ICONS)[number] | 'Sun' | 'CalendarClock' | 'Activity';
const TEMPLATE_ICONS: readonly WorkspaceIcon[] = ['Sun', 'CalendarClock', 'Activity'];
export const DEFAULT_DIALOG_ICON: WorkspaceIcon = 'ChartBar';

/** Icons of older desks were emoji; they map onto the named icons. */
const EMOJI_ICONS: ReadonlyArray<[readonly string[], WorkspaceIcon]> = [
  [['🌍', '🌎', '🌏', '🌐'], 'Globe'],
  [['₿'], 'Bitcoin'],
  [['🇪🇸', '🇺🇸'], 'Flag'],
  [['📊'], 'ChartBar'],
  [['📈'], 'TrendingUp'],
  [['💼'], 'Briefcase'],
  [['🏦'], 'Landmark'],
  [['🛢', '🛢️'], 'Fuel'],
];

/** The icon to draw for a stored value; anything unknown shows as Layers. */
export function iconOf(value: unknown): WorkspaceIcon {
  if (typeof value !== 'string') return 'Layers';
  if ((WORKSPACE_ICONS as readonly string[]).includes(value) || (TEMPLATE_ICONS as readonly string[]).includes(value)) return value as WorkspaceIcon;
  const trimmed = value.trim();
  for (const [emojis, icon] of EMOJI_ICONS) if (emojis.includes(trimmed)) return icon;
  return 'Layers';
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function isWorkspace(value: unknown): value is Workspace {
  if (!isObject(value)) return false;
  return (
    typeof value.id === 'string' && typeof value.name === 'string' &&
    typeof value.createdAt === 'number' && Number.isFinite(value.createdAt) &&
    typeof value.updatedAt === 'number' && Number.isFinite(value.updatedAt) &&
    isObject(value.snapshot)
  );
}

/** The stored list, keeping only well-formed desks (null when the text is no JSON array). */
export function parseWorkspaces(text: string | null): Workspace[] | null {
  if (text === null) return null;
  try {
    const parsed: unknown = JSON.parse(text);
    if (!Array.isArray(parsed)) return null;
    return parsed.filter(isWorkspace);
  } catch {
    return null;
  }
}

/** UTF-8 size of the snapshot's JSON text; Infinity when it cannot be written as JSON. */
export function snapshotBytes(snapshot: WorkspaceSnapshot): number {
  try {
    const text = JSON.stringify(snapshot);
    if (typeof text !== 'string') return Number.POSITIVE_INFINITY;
    return new TextEncoder().encode(text).length;
  } catch {
    return Number.POSITIVE_INFINITY;
  }
}

export function fitsSnapshotCap(snapshot: WorkspaceSnapshot): boolean {
  return snapshotBytes(snapshot) <= SNAPSHOT_CAP_BYTES;
}

export type NameCheck = { ok: true; name: string } | { ok: false; reason: 'blank' | 'tooLong' | 'control' };

// C0 and C1 control characters and the invisible bidirectional overrides and isolates, which
// would let a name reorder the text drawn after it.
const FORBIDDEN_CHARS = /[\u0000-\u001f\u007f-\u009f\u202a-\u202e\u2066-\u2069]/;

/** A desk name as typed: trimmed, not blank, at most 48 characters, no control characters. */
export function checkDeskName(raw: string): NameCheck {
  const name = raw.trim();
  if (name === '') return { ok: false, reason: 'blank' };
  if (FORBIDDEN_CHARS.test(name)) return { ok: false, reason: 'control' };
  if ([...name].length > NAME_MAX_LENGTH) return { ok: false, reason: 'tooLong' };
  return { ok: true, name };
}

/** "ws-" + epoch milliseconds + "-" + a counter. */
export function makeWorkspaceId(now: number, counter: number): string {
  return `ws-${now}-${counter}`;
}

/** The desk a "/ws <name>" asks for: equal ignoring case, else the first prefix, else the first containing. */
export function matchWorkspaceByName(workspaces: readonly Workspace[], query: string): Workspace | null {
  const wanted = query.trim().toLowerCase();
  if (wanted === '') return null;
  const names = workspaces.map((ws) => ({ ws, name: ws.name.trim().toLowerCase() }));
  return (
    names.find((n) => n.name === wanted)?.ws ??
    names.find((n) => n.name.startsWith(wanted))?.ws ??
    names.find((n) => n.name.includes(wanted))?.ws ??
    null
  );
}
