/** The main screen's public face for other features: the layout store that opens panels. */
export { useShellLayoutStore } from './useShellLayoutStore';
