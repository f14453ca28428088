/**
 * Regional stock codes in answers (0700.HK) read better with the company's name: the first
 * occurrence becomes "Tencent (0700.HK)", later ones "Tencent". Code blocks are left alone.
 */

const REGIONAL_TOKEN = /(?<![\w.])\d{3,6}\.[A-Z]{2,5}(?![\w])/g;
const FENCE = /(```[\s\S]*?(?:```|$)|`[^`\n]*`)/g;

export function expandRegionalNames(text: string, nameOf: (symbol: string) => string | null): string {
  if (!/\d{3,6}\.[A-Z]{2,5}/.test(text)) return text;
  const seen = new Set<string>();
  return text
    .split(FENCE)
    .map((part, index) => {
      // Odd parts are the code spans and blocks captured by the split.
      if (index % 2 === 1) return part;
      return part.replace(REGIONAL_TOKEN, (token) => {
        const name = nameOf(token);
        if (!name) return token;
        if (seen.has(token)) return name;
        seen.add(token);
        return `${name} (${token})`;
      });
    })
    .join('');
}
