/** The asset panel's public face: its panel ids and descriptors. */
export { assetDescriptor, assetPanelId, parseAssetPanelId } from './logic/assetPanelId';
