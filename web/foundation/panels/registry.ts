/**
 * The panel kinds of this build, registered once at start-up from the app's list. The dock, the
 * tab headers and the palette read them from here.
 */
import type { PanelCommand, PanelManifest, PanelModule } from './manifest';

let manifests: readonly PanelManifest[] = [];
const loaded = new Map<string, PanelModule['default']>();

/** Replaces the registered kinds; ids and component keys must be unique. */
export function registerPanels(list: readonly PanelManifest[]): void {
  const seen = new Set<string>();
  for (const manifest of list) {
    for (const key of [`id:${manifest.id}`, `component:${manifest.component}`, `tab:${manifest.tabComponent}`]) {
      if (seen.has(key)) throw new Error(`panel manifests: "${key}" is registered twice`);
      seen.add(key);
    }
  }
  manifests = [...list];
}

export function panelManifests(): readonly PanelManifest[] {
  return manifests;
}

/** The kind a panel id stands for: a single panel's own id, or a per-parameter kind that owns it. */
export function manifestForPanelId(id: string): PanelManifest | null {
  for (const manifest of manifests) {
    if (manifest.instances.kind === 'single' ? manifest.id === id : manifest.instances.ownsId(id)) return manifest;
  }
  return null;
}

export function manifestForComponent(component: string): PanelManifest | null {
  return manifests.find((m) => m.component === component) ?? null;
}

/** Every palette command, in the order of the panel list. */
export function paletteCommands(): readonly PanelCommand[] {
  return manifests.flatMap((m) => m.commands);
}

/** Loads the code of the panels that come with the main screen, so they render without a placeholder. */
export async function preloadBundledPanels(): Promise<void> {
  await Promise.all(
    manifests
      .filter((m) => m.loadingKey === null && !loaded.has(m.component))
      .map(async (m) => {
        loaded.set(m.component, (await m.load()).default);
      }),
  );
}

/** The component of a panel that came with the main screen, once loaded. */
export function bundledPanelComponent(component: string): PanelModule['default'] | null {
  return loaded.get(component) ?? null;
}
