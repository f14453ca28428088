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
export { setDashboardWorkspaceLink, refreshDashboardLayout } from './store/layoutWiring';
