/**
 * What the workspace needs from the dock component, and nothing more. The live implementation
 * wraps dockview (dockviewHandle.ts); the restore and save logic is written against this contract
 * so it can be exercised with a plain in-memory dock.
 */
import type { PanelDescriptor, PanelParams } from '../panelRegistry';

export interface DockPanelSnapshot {
  id: string;
  title: string | undefined;
  params: PanelParams | undefined;
  groupId: string;
}

export type DockEventType = 'panel-add' | 'panel-remove' | 'panel-move' | 'group-add' | 'layout' | 'active-panel';

export interface DockEvent {
  type: DockEventType;
  /** The panel concerned; for 'active-panel' the newly active one (null when none). */
  panelId?: string | null;
}

export interface AddPanelOptions {
  /** The group to add into; without one the dock chooses its default position. */
  groupId?: string | null;
}

export interface DockHandle {
  /** Panels in the dock's order. */
  panels(): DockPanelSnapshot[];
  hasPanel(id: string): boolean;
  /** The live panel object under an id (null when none): tells a panel from a later one of the same id. */
  panelInstance(id: string): object | null;
  groupIds(): string[];
  activePanelId(): string | null;
  activeGroupId(): string | null;
  addPanel(descriptor: PanelDescriptor, options?: AddPanelOptions): void;
  removePanel(id: string): void;
  activatePanel(id: string): void;
  updateParams(id: string, params: PanelParams): void;
  /** Minimum width of every panel, present and future. */
  setMinimumPanelWidth(px: number): void;
  /** The dock's own tree, opaque to the workspace. */
  serialize(): unknown;
  /** Rebuilds the dock from a tree; throws when the dock rejects it. */
  deserialize(tree: unknown): void;
  clear(): void;
  subscribe(listener: (event: DockEvent) => void): () => void;
}
