/**
 * Which events reach the app-measurement channel, and the trimming its limits require.
 */

export const MEASUREMENT_EVENTS: ReadonlySet<string> = new Set([
  'app_open', 'first_chat', 'guest_created', 'registration_completed', 'auth_succeeded',
]);

export function isMeasurementEvent(event: string): boolean {
  return MEASUREMENT_EVENTS.has(event) || event.startsWith('onboarding_');
}

export const MEASUREMENT_NAME_MAX = 40;
export const MEASUREMENT_VALUE_MAX = 100;

export type MeasurementParams = Record<string, string | number | boolean>;

/**
 * Names cut to 40 characters, texts to 100; objects become JSON text, cut the same way.
 * Null, undefined and values that cannot be written are left out.
 */
export function trimMeasurementParams(params: Record<string, unknown>): MeasurementParams {
  const out: MeasurementParams = {};
  for (const [rawName, value] of Object.entries(params)) {
    const name = rawName.slice(0, MEASUREMENT_NAME_MAX);
    if (typeof value === 'number' || typeof value === 'boolean') {
      if (typeof value === 'number' && !Number.isFinite(value)) continue;
      out[name] = value;
    } else if (typeof value === 'string') {
      out[name] = value.slice(0, MEASUREMENT_VALUE_MAX);
    } else if (value !== null && typeof value === 'object') {
      let text: string;
      try {
        text = JSON.stringify(value);
      } catch {
        continue;
      }
      out[name] = text.slice(0, MEASUREMENT_VALUE_MAX);
    }
  }
  return out;
}

const ASSET_PANEL_ID = /^(STOCK|CRYPTO|FOREX|COMMODITY)-/;

/** Asset panels are named by type and symbol; only the type leaves the device. */
export function screenNameFor(panelId: string): string {
  const match = ASSET_PANEL_ID.exec(panelId);
  return match?.[1] ?? panelId;
}
