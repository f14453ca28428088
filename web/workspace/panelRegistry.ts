/**
 * The checks every stored or dropped panel descriptor passes, against the registered panel kinds
 * (`foundation/panels/registry`). The id alone decides the kind: a single panel's own id, or an id
 * a per-parameter kind owns (`<TYPE>-<SYMBOL>` for an asset panel).
 */
import type { PanelManifest } from '../foundation/panels/manifest';
import type { PanelDescriptor, PanelParams } from '../foundation/panels/panelProps';
import { manifestForPanelId } from '../foundation/panels/registry';

export type { PanelDescriptor, PanelParams } from '../foundation/panels/panelProps';

/** The kind an id stands for, or null when the id is not a panel kind at all. */
export function panelKindOf(id: string): PanelManifest | null {
  return manifestForPanelId(id);
}

/** The descriptor of a single panel by its id; null for unknown ids and per-parameter kinds. */
export function singletonDescriptor(id: string): PanelDescriptor | null {
  const kind = manifestForPanelId(id);
  if (!kind || kind.instances.kind !== 'single') return null;
  return { id, component: kind.component, tabComponent: kind.tabComponent, title: kind.instances.title, params: {} };
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * Checks one descriptor from storage or elsewhere outside the page: a known id, the registry's
 * component and tab component for it, a text title and an object of parameters. Returns the
 * descriptor to use (a per-parameter panel may gain parameters derived from its id), or null
 * when it is refused.
 */
export function validateDescriptor(value: unknown): PanelDescriptor | null {
  if (!isPlainObject(value)) return null;
  const { id, component, tabComponent, title, params } = value;
  if (typeof id !== 'string' || typeof title !== 'string' || !isPlainObject(params)) return null;
  const kind = panelKindOf(id);
  if (!kind || component !== kind.component || tabComponent !== kind.tabComponent) return null;
  const checkedParams: PanelParams | null = kind.instances.kind === 'per-parameter' ? kind.instances.checkParams(id, params) : params;
  if (!checkedParams) return null;
  return { id, component: kind.component, tabComponent: kind.tabComponent, title, params: checkedParams };
}

/**
 * Reads the stored open-tab list: one refused element refuses the whole list (null). An id listed
 * twice keeps its first entry, as the dock can hold each panel only once.
 */
export function parseOpenTabs(text: string): PanelDescriptor[] | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!Array.isArray(parsed)) return null;
  const list: PanelDescriptor[] = [];
  const seen = new Set<string>();
  for (const element of parsed) {
    const descriptor = validateDescriptor(element);
    if (!descriptor) return null;
    if (seen.has(descriptor.id)) continue;
    seen.add(descriptor.id);
    list.push(descriptor);
  }
  return list;
}
