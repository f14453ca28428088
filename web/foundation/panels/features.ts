/**
 * The parts of the product the palette's entries lead to that are not in this build yet. An entry
 * whose feature has not landed stays out of the palette and the shortcut sheet; when the feature
 * lands, its name goes into LANDED_FEATURES.
 */

export type PaletteFeature =
  /** Dashboard views and widgets the palette can focus, one per target. */
  | 'dashboardWei'
  | 'dashboardHeatmap'
  | 'dashboardMovers'
  | 'dashboardEco'
  | 'dashboardEnergy'
  | 'dashboardOnchain'
  /** Layout templates and the template picker. */
  | 'templates'
  /** The watchlist quick-add. */
  | 'watchlistQuickAdd'
  /** Asset notes inside the asset panel. */
  | 'assetNotes'
  /** The alert composer. */
  | 'alertComposer';

export const LANDED_FEATURES: ReadonlySet<PaletteFeature> = new Set<PaletteFeature>([
  'templates',
  'dashboardWei',
  'dashboardHeatmap',
  'dashboardMovers',
  'watchlistQuickAdd',
  'assetNotes',
]);

export function hasLanded(feature: PaletteFeature | undefined, landed: ReadonlySet<PaletteFeature> = LANDED_FEATURES): boolean {
  return feature === undefined || landed.has(feature);
}
