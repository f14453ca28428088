/**
 * What applying a layout template does to the desks, decided from the current state. Pure: the
 * store carries out the plan.
 */
import { sameLayouts, type DashboardLayouts } from '../../dashboard';
import type { Workspace } from './workspaceModel';

export type TemplateTarget =
  /** Write the layouts into this desk (made from the template, still unchanged) and activate it. */
  | { kind: 'reuse'; workspaceId: string }
  /** Make a new desk named after the template and activate it. */
  | { kind: 'create' }
  /** Write the layouts into the active desk. */
  | { kind: 'active'; workspaceId: string }
  /** No desk is active: the standalone dashboard layout takes the template. */
  | { kind: 'standalone' };

export interface TemplatePlanInputs {
  templateId: string;
  layouts: DashboardLayouts;
  createWorkspace: boolean;
  workspaces: readonly Workspace[];
  activeId: string | null;
}

export function planTemplateTarget(inputs: TemplatePlanInputs): TemplateTarget {
  if (inputs.createWorkspace) {
    // A desk made from this template is reused only while it still shows the template: one the
    // user has rearranged is their own work and must not be overwritten.
    const reusable = inputs.workspaces.find(
      (ws) =>
        ws.snapshot.templateId === inputs.templateId &&
        (ws.snapshot.dashboardLayout === undefined || sameLayouts(ws.snapshot.dashboardLayout, inputs.layouts)),
    );
    return reusable ? { kind: 'reuse', workspaceId: reusable.id } : { kind: 'create' };
  }
  const active = inputs.workspaces.find((ws) => ws.id === inputs.activeId);
  return active ? { kind: 'active', workspaceId: active.id } : { kind: 'standalone' };
}

/** The seed goes into the active watchlist only when asked, when there is one, and when the list is empty. */
export function shouldSeedWatchlist(seedRequested: boolean, seed: readonly string[], activeSymbols: readonly string[]): boolean {
  return seedRequested && seed.length > 0 && activeSymbols.length === 0;
}
