/** Default positions on the three breakpoints, derived from the widgets' wide-grid placements. */
import type { Breakpoint, DashboardLayouts, LayoutItem, WidgetPlacement } from './layoutTypes';

export function defaultItem(widget: WidgetPlacement): LayoutItem {
  const { x, y, w, h, minW, minH } = widget.defaultLayout;
  return { i: widget.id, x, y, w, h, minW, minH };
}

function lgItems(widgets: readonly WidgetPlacement[]): LayoutItem[] {
  return widgets.map(defaultItem);
}

/** 10 columns: full-width widgets take a row of their own, the others pair up in halves. */
function mdItems(widgets: readonly WidgetPlacement[]): LayoutItem[] {
  const items: LayoutItem[] = [];
  let cursor = 0;
  let pendingLeft: LayoutItem | null = null;
  for (const widget of widgets) {
    const { w, h, minW, minH } = widget.defaultLayout;
    const height = Math.max(h, minH);
    if (w >= 10) {
      if (pendingLeft) {
        cursor += pendingLeft.h;
        pendingLeft = null;
      }
      items.push({ i: widget.id, x: 0, y: cursor, w: 10, h: height, minW: Math.min(minW, 10), minH });
      cursor += height;
      continue;
    }
    if (!pendingLeft) {
      pendingLeft = { i: widget.id, x: 0, y: cursor, w: 5, h: height, minW: Math.min(minW, 5), minH };
      items.push(pendingLeft);
    } else {
      items.push({ i: widget.id, x: 5, y: cursor, w: 5, h: height, minW: Math.min(minW, 5), minH });
      cursor += Math.max(pendingLeft.h, height);
      pendingLeft = null;
    }
  }
  return items;
}

/** 6 columns: one stacked column at full width, no minimum width. */
function smItems(widgets: readonly WidgetPlacement[]): LayoutItem[] {
  let cursor = 0;
  return widgets.map((widget) => {
    const height = Math.max(widget.defaultLayout.h, widget.defaultLayout.minH);
    const item: LayoutItem = { i: widget.id, x: 0, y: cursor, w: 6, h: height, minH: widget.defaultLayout.minH };
    cursor += height;
    return item;
  });
}

export function defaultLayouts(widgets: readonly WidgetPlacement[]): DashboardLayouts {
  return { lg: lgItems(widgets), md: mdItems(widgets), sm: smItems(widgets) };
}

/** One widget's default item on one breakpoint, as the full default derivation would give it. */
export function defaultItemFor(widgets: readonly WidgetPlacement[], id: string, breakpoint: Breakpoint): LayoutItem | undefined {
  return defaultLayouts(widgets)[breakpoint].find((item) => item.i === id);
}
