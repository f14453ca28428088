/**
 * Opening an asset at its notes ("vask:open-asset-notes", from the palette and the chat). The
 * asset panel is opened, asked whether its notes are ready, and once it answers it is told to show
 * the notes section with the given text prefilled — provided the same user is signed in and the
 * same panel is still open.
 */
import type { PageEventName } from '../foundation/events/pageEvents';
import { inferAssetType, normalizeSymbol, type AssetRef } from '../market';
import type { DockHandle } from './dock/dockHandle';
import { assetPanelId } from '../asset';

export const OPEN_ASSET_NOTES_EVENT = 'vask:open-asset-notes' satisfies PageEventName;
export const ASSET_NOTES_READINESS_EVENT = 'vask:asset-notes-readiness' satisfies PageEventName;

interface PendingRequest {
  symbol: string;
  content: string;
  generation: number;
  panelId: string;
  panel: object;
}

export interface AssetNotesDeps {
  dock: () => DockHandle | null;
  openAssetTab: (asset: AssetRef) => void;
  send: (name: string, detail: unknown) => void;
  nextFrame: (run: () => void) => void;
}

export class AssetNotesRequests {
  private pending: PendingRequest[] = [];
  private generation = 0;

  constructor(private readonly deps: AssetNotesDeps) {}

  /** The signed-in user changed: requests made for the previous one are void. */
  userChanged(): void {
    this.generation += 1;
    this.pending = [];
  }

  pendingCount(): number {
    this.prune();
    return this.pending.length;
  }

  open(detail: unknown): void {
    if (typeof detail !== 'object' || detail === null) return;
    const { symbol: rawSymbol, content } = detail as Record<string, unknown>;
    if (typeof rawSymbol !== 'string' || rawSymbol.trim() === '') return;
    if (content !== undefined && typeof content !== 'string') return;
    const symbol = normalizeSymbol(rawSymbol.toUpperCase());
    this.deps.openAssetTab({ symbol, type: inferAssetType(symbol), name: symbol });
    const panelId = assetPanelId({ symbol, type: inferAssetType(symbol) });
    const panel = this.deps.dock()?.panelInstance(panelId) ?? null;
    if (!panel) return;
    this.prune();
    this.pending.push({ symbol, content: content ?? '', generation: this.generation, panelId, panel });
    this.deps.send(ASSET_NOTES_READINESS_EVENT, { symbol, phase: 'request' });
  }

  readiness(detail: unknown): void {
    if (typeof detail !== 'object' || detail === null) return;
    const { symbol, phase } = detail as Record<string, unknown>;
    if (phase !== 'ready' || typeof symbol !== 'string') return;
    this.prune();
    const taken = this.pending.filter((r) => r.symbol === symbol);
    if (taken.length === 0) return;
    this.pending = this.pending.filter((r) => r.symbol !== symbol);
    this.deps.nextFrame(() => {
      for (const request of taken) {
        if (request.generation !== this.generation || !this.stillOpen(request)) continue;
        this.deps.send('vask:focus-asset-section', { symbol: request.symbol, section: 'notes' });
        this.deps.send('vask:prefill-asset-note', { symbol: request.symbol, content: request.content });
      }
    });
  }

  private stillOpen(request: PendingRequest): boolean {
    return this.deps.dock()?.panelInstance(request.panelId) === request.panel;
  }

  /** Drops requests whose panel was closed or replaced. */
  private prune(): void {
    this.pending = this.pending.filter((r) => this.stillOpen(r));
  }
}
