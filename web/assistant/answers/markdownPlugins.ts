/**
 * The answer renderer's safety and polish steps. Answers are untrusted: raw HTML never becomes an
 * element (its text stays readable), the result passes an allow-list, and vendor names in the
 * visible text are replaced by neutral phrases.
 */
import { defaultSchema } from 'rehype-sanitize';
import { redactVendorNames } from '../../foundation/api/vendorRedaction';

interface Node {
  type: string;
  value?: string;
  tagName?: string;
  properties?: Record<string, unknown>;
  children?: Node[];
}

function walk(node: Node, visit: (node: Node, parent: Node | null) => void, parent: Node | null = null): void {
  visit(node, parent);
  if (node.children) for (const child of node.children) walk(child, visit, node);
}

const TAG = /<\/?[A-Za-z][^>]*>|<!--[\s\S]*?-->/g;

/** Raw HTML in the markdown becomes plain text without its tags. */
export function remarkHtmlAsText() {
  return (tree: Node) => {
    walk(tree, (node) => {
      if (node.type === 'html') {
        node.type = 'text';
        node.value = (node.value ?? '').replace(TAG, '');
      }
    });
  };
}

/** Vendor names in text become their neutral phrases. */
export function rehypeRedactVendors() {
  return (tree: Node) => {
    walk(tree, (node) => {
      if (node.type === 'text' && node.value) node.value = redactVendorNames(node.value);
    });
  };
}

const BLOCKED = new Set(['script', 'iframe', 'object', 'embed', 'style', 'form', 'input', 'button', 'textarea', 'meta', 'link', 'base']);

/** GitHub's allow-list without form controls (task-list boxes included) and only web links. */
export const ANSWER_SCHEMA = {
  ...defaultSchema,
  tagNames: (defaultSchema.tagNames ?? []).filter((tag) => !BLOCKED.has(tag)),
  protocols: { ...defaultSchema.protocols, href: ['http', 'https'], src: ['http', 'https'] },
};

const WORD = /(\s+)/;
const WORD_CLASS = 'vask-word';
const FADE_CLASS = 'vask-fade-word';

function isFadeSpan(node: Node): boolean {
  const names = node.properties?.className;
  return Array.isArray(names) && names.includes(WORD_CLASS);
}

/** Words at the growing end that fade in; older words are already settled. */
export const FADE_TAIL_WORDS = 12;

/**
 * Wraps each word of the text in a span so new words can fade in while an answer streams. Only
 * used on the block that is still growing, and only its last few words carry the animation:
 * spans already on screen keep their node and do not animate again.
 */
export function rehypeFadeWords() {
  return (tree: Node) => {
    const words: Node[] = [];
    walk(tree, (node, parent) => {
      if (!node.children || node.tagName === 'code' || node.tagName === 'pre' || isFadeSpan(node)) return;
      const next: Node[] = [];
      for (const child of node.children) {
        if (child.type !== 'text' || !child.value || parent?.tagName === 'pre') {
          next.push(child);
          continue;
        }
        for (const part of child.value.split(WORD)) {
          if (part === '') continue;
          if (/^\s+$/.test(part)) {
            next.push({ type: 'text', value: part });
            continue;
          }
          const span: Node = { type: 'element', tagName: 'span', properties: { className: [WORD_CLASS] }, children: [{ type: 'text', value: part }] };
          words.push(span);
          next.push(span);
        }
      }
      node.children = next;
    });
    for (const span of words.slice(-FADE_TAIL_WORDS)) span.properties = { className: [WORD_CLASS, FADE_CLASS] };
  };
}
