/**
 * The live dictionaries: the shared texts below, plus every feature's texts registered at start-up
 * (`registerDictionaries`). One tree per language, looked up by `translate` with one fallback chain.
 */
import type { InterfaceLanguage } from '../languages';
import { de } from './de';
import { en } from './en';
import { es } from './es';
import { fr } from './fr';
import type { Dictionary } from './types';

export type { Dictionary } from './types';

export type LanguageDictionaries = Readonly<Record<InterfaceLanguage, Dictionary>>;

function fresh(base: Dictionary): Dictionary {
  return JSON.parse(JSON.stringify(base)) as Dictionary;
}

export const DICTIONARIES: Readonly<Record<InterfaceLanguage, Dictionary>> = {
  en: fresh(en),
  es: fresh(es),
  de: fresh(de),
  fr: fresh(fr),
};

const registered = new Set<string>();

/** Copies `source` into `target`; a text that is already there is a clash between two owners. */
function mergeInto(target: Dictionary, source: Dictionary, path: string, owner: string): void {
  for (const [name, value] of Object.entries(source)) {
    const key = path ? `${path}.${name}` : name;
    const existing = Object.prototype.hasOwnProperty.call(target, name) ? target[name] : undefined;
    if (typeof value === 'string') {
      if (existing !== undefined) throw new Error(`texts of "${owner}": the key "${key}" is already registered`);
      target[name] = value;
    } else {
      if (typeof existing === 'string') throw new Error(`texts of "${owner}": the key "${key}" is already a text`);
      const node: Dictionary = existing ?? {};
      target[name] = node;
      mergeInto(node, value, key, owner);
    }
  }
}

export interface DictionaryRegistration {
  /** Who owns the texts; registering the same owner twice is a no-op. */
  owner: string;
  /** The key the texts sit under ("signin" → "signin.title"); absent: at the top level. */
  namespace?: string;
  dictionaries: LanguageDictionaries;
}

/** Adds a feature's texts to every language's dictionary. */
export function registerDictionaries({ owner, namespace, dictionaries }: DictionaryRegistration): void {
  if (registered.has(owner)) return;
  registered.add(owner);
  for (const language of Object.keys(DICTIONARIES) as InterfaceLanguage[]) {
    const texts = dictionaries[language];
    mergeInto(DICTIONARIES[language], namespace ? { [namespace]: texts } : texts, '', owner);
  }
}
