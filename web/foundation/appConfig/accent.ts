/** Colours of announcement dialogs by type; a server colour is used only when it is a plain colour value. */

const TYPE_ACCENTS: Record<string, string> = {
  announcement: '#d4a94a',
  maintenance: '#f97316',
  update_available: '#d4a94a',
  update_required: '#ef4444',
};

const PLAIN_COLOUR = /^(#[0-9a-f]{3,8}|(rgb|rgba|hsl|hsla)\([\d\s.,%/-]+\))$/i;

export function accentForType(type: string): string {
  return TYPE_ACCENTS[type] ?? TYPE_ACCENTS.announcement!;
}

export function titleColour(type: string, accentColor: string | null): string {
  return accentColor && PLAIN_COLOUR.test(accentColor.trim()) ? accentColor.trim() : accentForType(type);
}
