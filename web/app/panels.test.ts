import { describe, expect, it } from 'vitest';
import { lookup } from '../foundation/i18n/translate';
import { DICTIONARIES } from '../foundation/i18n/dictionaries';
import { INTERFACE_LANGUAGES } from '../foundation/i18n/languages';
import type { PanelManifest } from '../foundation/panels/manifest';
import { panelManifests } from '../foundation/panels/registry';
import { PANELS } from './panels';

/** The texts a manifest needs, each of which must exist in every language on its own. */
function neededTexts(manifest: PanelManifest): string[] {
  return [
    ...(manifest.labelKey ? [manifest.labelKey] : []),
    ...(manifest.loadingKey ? [manifest.loadingKey] : []),
    ...manifest.commands.flatMap((c) => [`commandPalette.cmd.${c.id}`, `commandPalette.cmdHint.${c.id}`]),
  ];
}

const rows = PANELS.map((m) => [m.id, m] as const);

describe('panel manifests', () => {
  it('are the registered kinds, in the listed order', () => {
    expect(panelManifests().map((m) => m.id)).toEqual(PANELS.map((m) => m.id));
  });

  it('have unique ids, components, tab components and command ids', () => {
    for (const field of ['id', 'component', 'tabComponent'] as const) {
      const values = PANELS.map((m) => m[field]);
      expect(new Set(values).size, field).toBe(values.length);
    }
    const commandIds = PANELS.flatMap((m) => m.commands.map((c) => c.id));
    expect(new Set(commandIds).size).toBe(commandIds.length);
  });

  it.each(rows)('%s: names its kind, its title and its code', (id, manifest) => {
    expect(id).toMatch(/^[a-z][a-z-]*$/);
    expect(manifest.component).toMatch(/^[a-z][A-Za-z]*$/);
    expect(manifest.tabComponent).toBe(`${manifest.component}Tab`);
    expect(typeof manifest.icon).toBe('object');
    expect(typeof manifest.load).toBe('function');
    if (manifest.instances.kind === 'single') {
      expect(manifest.instances.title.trim()).not.toBe('');
      expect(manifest.labelKey, 'a single panel shows a label').not.toBeNull();
    }
    // Only the panel that comes with the main screen shows no loading label.
    if (manifest.loadingKey === null) expect(id).toBe('dashboard');
  });

  it.each(rows)('%s: every label and command text exists in every language', (_id, manifest) => {
    for (const language of INTERFACE_LANGUAGES) {
      for (const key of neededTexts(manifest)) {
        const text = lookup(DICTIONARIES[language], key);
        expect(text?.trim() ?? '', `${language}: ${key}`).not.toBe('');
        expect(lookup(manifest.texts[language], key), `${language}: ${key} is the panel's own`).toBe(text);
      }
    }
  });

  it.each(rows)('%s: palette commands have triggers, English texts and a known action', (_id, manifest) => {
    const ids = new Set(PANELS.map((m) => m.id));
    for (const command of manifest.commands) {
      expect(command.triggers.length, command.id).toBeGreaterThan(0);
      for (const trigger of command.triggers) expect(trigger, command.id).toBe(trigger.toUpperCase());
      expect(command.label.trim(), command.id).not.toBe('');
      expect(command.hint.trim(), command.id).not.toBe('');
      expect(lookup(manifest.texts.en, `commandPalette.cmd.${command.id}`), command.id).toBe(command.label);
      if (command.action.type === 'open-panel') expect(ids.has(command.action.panel), command.id).toBe(true);
    }
  });

  it.each(rows)('%s: its code loads as a component', async (_id, manifest) => {
    const module = await manifest.load();
    expect(typeof module.default).toBe('function');
  });
});
