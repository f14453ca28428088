import ReactMarkdown from 'react-markdown';
import rehypeHighlight from 'rehype-highlight';
import rehypeSanitize from 'rehype-sanitize';
import remarkGfm from 'remark-gfm';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { ANSWER_SCHEMA, FADE_TAIL_WORDS, rehypeFadeWords, remarkHtmlAsText } from './markdownPlugins';

function html(markdown: string, fade = false): string {
  return renderToStaticMarkup(
    <ReactMarkdown remarkPlugins={[remarkGfm, remarkHtmlAsText]} rehypePlugins={[[rehypeSanitize, ANSWER_SCHEMA], ...(fade ? [rehypeFadeWords] : [])]}>
      {markdown}
    </ReactMarkdown>,
  );
}

describe('answer markdown safety', () => {
  it.each([
    ['script', '<script>alert(1)</script>', 'alert(1)'],
    ['iframe', 'a <iframe src="https://x.example"></iframe> b', 'a  b'],
    ['form controls', '<form><input value="x"><button>Go</button><textarea>t</textarea></form>', 'Go'],
    ['style', '<style>body{display:none}</style>', 'body{display:none}'],
  ])('never renders %s elements', (_name, markdown, kept) => {
    const out = html(markdown);
    expect(out).not.toMatch(/<(script|iframe|form|input|button|textarea|style)\b/);
    expect(out).toContain(kept);
  });

  it('drops task-list boxes and non-web links but keeps their text', () => {
    const out = html('- [x] done\n\n[x](javascript:alert(1)) [y](data:text/html,hi) [z](https://ok.example)');
    expect(out).not.toContain('<input');
    expect(out).not.toContain('javascript:');
    expect(out).not.toContain('data:text');
    expect(out).toContain('href="https://ok.example"');
  });
});

describe('code blocks', () => {
  it('highlights known languages and leaves unknown ones plain', () => {
    const render = (markdown: string) =>
      renderToStaticMarkup(
        <ReactMarkdown remarkPlugins={[remarkGfm]} rehypePlugins={[[rehypeSanitize, ANSWER_SCHEMA], [rehypeHighlight, { detect: false }]]}>
          {markdown}
        </ReactMarkdown>,
      );
    expect(render('```python\nimport math\n```')).toContain('hljs-keyword');
    expect(render('```nosuchlang\na,b\n```')).toContain('a,b');
  });
});

describe('fading words', () => {
  it('wraps every word once and animates only the last few', () => {
    const words = Array.from({ length: 30 }, (_, i) => `w${i}`);
    const out = html(`${words.join(' ')} **bold end**`, true);
    expect(out.match(/class="vask-word"/g)?.length).toBe(32 - FADE_TAIL_WORDS);
    expect(out.match(/class="vask-word vask-fade-word"/g)?.length).toBe(FADE_TAIL_WORDS);
    expect(out).toContain('<strong><span class="vask-word vask-fade-word">bold</span>');
  });

  it('leaves code untouched', () => {
    expect(html('`a b c`', true)).toBe('<p><code>a b c</code></p>');
  });
});
