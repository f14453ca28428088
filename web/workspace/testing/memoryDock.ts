/**
 * An in-memory dock with the same contract as the live one, for exercising the layout logic.
 * Its serialised tree is `{ groups: [{ id, panels: [{ id, title, params }] }], active }`.
 */
import type { AddPanelOptions, DockEvent, DockHandle, DockPanelSnapshot } from '../dock/dockHandle';
import type { PanelDescriptor, PanelParams } from '../panelRegistry';

interface Group {
  id: string;
  panels: DockPanelSnapshot[];
}

export interface MemoryDockOptions {
  /** Makes deserialize throw, as a dock that rejects a tree does. */
  rejectTrees?: boolean;
  /** Makes addPanel throw for these ids. */
  failAdding?: readonly string[];
}

export class MemoryDock implements DockHandle {
  groups: Group[] = [];
  active: string | null = null;
  activeGroup: string | null = null;
  minimumWidth: number | null = null;
  events: DockEvent[] = [];
  private nextGroup = 1;
  private listeners = new Set<(event: DockEvent) => void>();

  constructor(private readonly options: MemoryDockOptions = {}) {}

  private emit(event: DockEvent): void {
    this.events.push(event);
    for (const listener of this.listeners) listener(event);
  }

  private newGroup(): Group {
    const group = { id: `g${this.nextGroup++}`, panels: [] };
    this.groups.push(group);
    this.emit({ type: 'group-add' });
    return group;
  }

  /** Splits off a new group holding the given panel, as a drag to an edge does. */
  moveToNewGroup(id: string): void {
    const source = this.groups.find((g) => g.panels.some((p) => p.id === id));
    if (!source) throw new Error(`no panel ${id}`);
    const panel = source.panels.find((p) => p.id === id)!;
    source.panels = source.panels.filter((p) => p.id !== id);
    const target = this.newGroup();
    target.panels.push({ ...panel, groupId: target.id });
    if (source.panels.length === 0) this.groups = this.groups.filter((g) => g !== source);
    this.activeGroup = target.id;
    this.emit({ type: 'panel-move', panelId: id });
  }

  panels(): DockPanelSnapshot[] {
    return this.groups.flatMap((g) => g.panels);
  }

  hasPanel(id: string): boolean {
    return this.panels().some((p) => p.id === id);
  }

  panelInstance(id: string): object | null {
    return this.panels().find((p) => p.id === id) ?? null;
  }

  groupIds(): string[] {
    return this.groups.map((g) => g.id);
  }

  activePanelId(): string | null {
    return this.active;
  }

  activeGroupId(): string | null {
    return this.activeGroup;
  }

  addPanel(descriptor: PanelDescriptor, options: AddPanelOptions = {}): void {
    if (this.options.failAdding?.includes(descriptor.id)) throw new Error(`cannot add ${descriptor.id}`);
    if (this.hasPanel(descriptor.id)) throw new Error(`duplicate panel ${descriptor.id}`);
    const group = this.groups.find((g) => g.id === options.groupId) ?? this.groups[this.groups.length - 1] ?? this.newGroup();
    group.panels.push({ id: descriptor.id, title: descriptor.title, params: descriptor.params, groupId: group.id });
    this.emit({ type: 'panel-add', panelId: descriptor.id });
    this.activatePanel(descriptor.id);
  }

  removePanel(id: string): void {
    for (const group of this.groups) group.panels = group.panels.filter((p) => p.id !== id);
    this.groups = this.groups.filter((g) => g.panels.length > 0);
    this.emit({ type: 'panel-remove', panelId: id });
    if (this.active === id) {
      const next = this.panels()[0]?.id ?? null;
      this.active = next;
      this.activeGroup = next ? this.panels()[0]!.groupId : null;
      this.emit({ type: 'active-panel', panelId: next });
    }
  }

  activatePanel(id: string): void {
    const panel = this.panels().find((p) => p.id === id);
    if (!panel) return;
    this.active = id;
    this.activeGroup = panel.groupId;
    this.emit({ type: 'active-panel', panelId: id });
  }

  updateParams(id: string, params: PanelParams): void {
    const panel = this.panels().find((p) => p.id === id);
    if (panel) panel.params = params;
  }

  setMinimumPanelWidth(px: number): void {
    this.minimumWidth = px;
  }

  serialize(): unknown {
    return { groups: this.groups.map((g) => ({ id: g.id, panels: g.panels.map(({ id, title, params }) => ({ id, title, params })) })), active: this.active };
  }

  deserialize(tree: unknown): void {
    if (this.options.rejectTrees) throw new Error('tree rejected');
    const data = tree as { groups?: Array<{ id: string; panels: Array<{ id: string; title?: string; params?: PanelParams }> }>; active?: string | null };
    if (!data || !Array.isArray(data.groups)) throw new Error('not a dock tree');
    this.clear();
    for (const group of data.groups) {
      this.groups.push({ id: group.id, panels: group.panels.map((p) => ({ id: p.id, title: p.title, params: p.params, groupId: group.id })) });
      this.nextGroup++;
    }
    if (data.active) this.activatePanel(data.active);
    this.emit({ type: 'layout' });
  }

  clear(): void {
    this.groups = [];
    this.active = null;
    this.activeGroup = null;
  }

  subscribe(listener: (event: DockEvent) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }
}

/** A storage over a plain map, with switches for failing reads and writes. */
export class MemoryLayoutStorage {
  values = new Map<string, string>();
  failReads = new Set<string>();
  failWrites = new Set<string>();
  writes: string[] = [];

  constructor(initial: Record<string, string> = {}) {
    for (const [k, v] of Object.entries(initial)) this.values.set(k, v);
  }

  read = (key: string): string | null => {
    if (this.failReads.has(key)) throw new Error('storage unavailable');
    return this.values.get(key) ?? null;
  };

  write = (key: string, value: string): void => {
    this.writes.push(key);
    if (this.failWrites.has(key)) throw new Error('quota exceeded');
    this.values.set(key, value);
  };

  remove = (key: string): void => {
    this.values.delete(key);
  };
}
