import { LineChart } from 'lucide-react';
import type { PanelManifest } from '../foundation/panels/manifest';
import { ASSET_DICTIONARIES } from './i18n';
import { ASSET_COMPONENT, ASSET_TAB_COMPONENT, checkAssetParams, parseAssetPanelId } from './logic/assetPanelId';

/** One panel per asset, `<TYPE>-<SYMBOL>`; its tab shows the symbol. */
export const assetPanel: PanelManifest = {
  id: 'asset',
  component: ASSET_COMPONENT,
  tabComponent: ASSET_TAB_COMPONENT,
  icon: LineChart,
  labelKey: null,
  loadingKey: 'panels.loadingAsset',
  load: () => import('./AssetPanel'),
  instances: { kind: 'per-parameter', ownsId: (id) => parseAssetPanelId(id) !== null, checkParams: checkAssetParams },
  commands: [],
  texts: ASSET_DICTIONARIES,
};
