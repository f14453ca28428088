/** The dashboard panel's public face. */
export { dashboardPanel } from './panel';
export {
  deriveLayouts,
  findTemplate,
  isDashboardLayouts,
  LAYOUT_TEMPLATES,
  PICKER_TEMPLATE_IDS,
  sameLayouts,
  templateDescription,
  templateName,
  templateOfLayouts,
  type DashboardLayouts,
  type LayoutItem,
  type LayoutTemplate,
  type TemplateId,
} from './logic/deskTemplates';
export { setDashboardWorkspaceLink, refreshDashboardLayout, type DashboardDeskLink } from './store/layoutWiring';
export { usePinsStore } from './store/pinsWiring';
export { pinRefusalText } from './pins/pinRefusal';
export type { AddPinResult, NewPin } from './store/pinsStore';
