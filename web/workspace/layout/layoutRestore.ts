/**
 * Restoring the dock at start from the three saved keys. Anything that goes wrong while reading
 * or applying the saved layout marks storage as untrusted, which stops all saving for the rest of
 * this page's life so the unreadable layout is kept as it is.
 */
import { DOCK_KEYS } from '../../foundation/storage/keys';
import type { DockHandle } from '../dock/dockHandle';
import { parseOpenTabs, singletonDescriptor, type PanelDescriptor } from '../panelRegistry';
import type { LayoutStorage } from './layoutStorage';

export interface RestoreOutcome {
  /** Something was restored from storage (otherwise the Dashboard was opened). */
  restored: boolean;
  /** Storage could not be read or its layout could not be applied: saving must stay off. */
  untrusted: boolean;
}

class Restore {
  untrusted = false;

  constructor(
    private readonly dock: DockHandle,
    private readonly storage: LayoutStorage,
  ) {}

  /** Reads a key; a storage failure marks untrusted and reads as `failed`. */
  private read(key: string): string | null | typeof FAILED {
    try {
      return this.storage.read(key);
    } catch {
      this.untrusted = true;
      return FAILED;
    }
  }

  /** The validated open-tab list; null when absent, invalid or unreadable. */
  private openTabs(): PanelDescriptor[] | null {
    const text = this.read(DOCK_KEYS.openTabs);
    if (text === FAILED || text === null) return null;
    return parseOpenTabs(text);
  }

  private activateStored(): void {
    const active = this.read(DOCK_KEYS.activeTab);
    if (typeof active === 'string' && active !== '' && this.dock.hasPanel(active)) this.dock.activatePanel(active);
  }

  /** Applies the saved tree; true when the dock then holds panels. */
  private applyTree(): boolean {
    const text = this.read(DOCK_KEYS.dockLayout);
    if (text === FAILED || text === null) return false;
    let tree: unknown;
    try {
      tree = JSON.parse(text);
    } catch {
      try {
        this.storage.remove(DOCK_KEYS.dockLayout);
      } catch {
        this.untrusted = true;
      }
      return false;
    }
    try {
      this.dock.deserialize(tree);
    } catch {
      this.untrusted = true;
      this.dock.clear();
      return false;
    }
    return this.dock.panels().length > 0;
  }

  private reconcile(): void {
    const list = this.openTabs();
    if (list) {
      try {
        const wanted = new Set(list.map((d) => d.id));
        for (const panel of this.dock.panels()) if (!wanted.has(panel.id)) this.dock.removePanel(panel.id);
        for (const descriptor of list) {
          if (this.dock.hasPanel(descriptor.id)) this.dock.updateParams(descriptor.id, descriptor.params);
          else this.dock.addPanel(descriptor, { groupId: this.dock.activeGroupId() });
        }
      } catch {
        this.untrusted = true;
      }
    }
    this.activateStored();
  }

  private rebuildFromList(): boolean {
    const list = this.openTabs();
    if (!list || list.length === 0) return false;
    try {
      for (const descriptor of list) this.dock.addPanel(descriptor);
    } catch {
      this.untrusted = true;
      this.dock.clear();
      return false;
    }
    this.activateStored();
    return true;
  }

  run(): RestoreOutcome {
    let restored: boolean;
    if (this.applyTree()) {
      this.reconcile();
      restored = true;
    } else {
      restored = this.rebuildFromList();
    }
    const dashboard = restored ? null : singletonDescriptor('dashboard');
    if (dashboard) this.dock.addPanel(dashboard);
    return { restored, untrusted: this.untrusted };
  }
}

const FAILED = Symbol('storage-failed');

/** Restores the saved layout into an empty dock, or opens the Dashboard when there is none. */
export function restoreLayout(dock: DockHandle, storage: LayoutStorage): RestoreOutcome {
  return new Restore(dock, storage).run();
}
