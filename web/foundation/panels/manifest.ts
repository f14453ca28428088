/**
 * The manifest every panel kind declares in its feature's `panel.ts`: what the dock, the tab
 * header, the loading placeholder and the command palette need to know about it. The app lists
 * the manifests once (`app/panels.ts`); nothing else names panel kinds.
 */
import type { ComponentType } from 'react';
import type { LucideIcon } from 'lucide-react';
import type { LanguageDictionaries } from '../i18n/dictionaries';
import type { PaletteFeature } from './features';
import type { PanelContentProps, PanelParams } from './panelProps';

/** What a palette command of a panel does when run. */
export type PanelCommandAction =
  | { type: 'open-panel'; panel: string }
  | { type: 'focus-dashboard-view'; view: string }
  | { type: 'focus-widget'; widget: string }
  | { type: 'open-template-picker' };

/**
 * A command-palette entry. Its localized label and hint are the texts
 * `commandPalette.cmd.<id>` and `commandPalette.cmdHint.<id>`; `label` and `hint` are the
 * English ones, which the palette also matches in every language.
 */
export interface PanelCommand {
  id: string;
  /** Upper-case words that call the command. */
  triggers: readonly string[];
  label: string;
  hint: string;
  action: PanelCommandAction;
  /** The part of the product the command leads to, while it has not landed. */
  requires?: PaletteFeature;
}

/** One panel of this kind at most; its id is the manifest's id. */
export interface SinglePanel {
  kind: 'single';
  /** The title as stored (English, never localized). */
  title: string;
}

/** One panel per parameter value; the panel id is derived from the parameters. */
export interface PanelPerParameter {
  kind: 'per-parameter';
  /** True when the id names a panel of this kind. */
  ownsId: (id: string) => boolean;
  /**
   * The parameters to keep for a panel id of this kind, checked against the id (they may be
   * completed from it), or null when they do not belong to it.
   */
  checkParams: (id: string, params: PanelParams) => PanelParams | null;
}

export type PanelModule = { default: ComponentType<PanelContentProps> };

export interface PanelManifest {
  /** The panel id of a single panel; the kind's name for per-parameter panels. */
  id: string;
  /** The dock's content component key, stored with every panel of this kind. */
  component: string;
  /** The dock's tab component key, stored with every panel of this kind. */
  tabComponent: string;
  icon: LucideIcon;
  /** Text key of the tab label; null when the tab shows a parameter (an asset's symbol). */
  labelKey: string | null;
  /** Text key of the placeholder shown while the code loads; null when it comes with the main screen. */
  loadingKey: string | null;
  /** The panel's code; loaded on first use, or with the main screen when `loadingKey` is null. */
  load: () => Promise<PanelModule>;
  instances: SinglePanel | PanelPerParameter;
  commands: readonly PanelCommand[];
  /** The panel's texts (labels, command names), registered with the panel. */
  texts: LanguageDictionaries;
}
