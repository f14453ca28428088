/** The desks' public face: the store, the title-strip switcher, template application and the layout line. */
export { useDeskStore, setDeskWatchlistPort } from './store/useDeskStore';
export type { DeskWatchlistPort, DeskDockPort } from './store/ports';
export type { Workspace, WorkspaceSnapshot } from './logic/workspaceModel';
export type { ApplyTemplateResult, LayoutInForce } from './store/deskStore';
export { DeskSwitcher } from './ui/DeskSwitcher';
export { TemplateCards } from './ui/TemplateCards';
export { applyTemplateWithNotice } from './ui/applyTemplate';
export { useLayoutInForceText } from './ui/LayoutInForceLabel';
export { DESKS_DICTIONARIES } from './i18n';
