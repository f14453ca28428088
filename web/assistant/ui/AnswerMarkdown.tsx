/** An answer's markdown: sanitised, highlighted, links opened in the system browser. */
import { memo, useMemo, type ReactNode } from 'react';
import ReactMarkdown, { type Components } from 'react-markdown';
import rehypeHighlight from 'rehype-highlight';
import rehypeSanitize from 'rehype-sanitize';
import remarkGfm from 'remark-gfm';
import { isWebUrl, openExternalUrl } from '../../foundation/shell/openExternal';
import { getRegionalDisplayName } from '../../foundation/marketConfig/marketConfigStore';
import { splitMarkdownBlocks } from '../answers/markdownBlocks';
import { ANSWER_SCHEMA, rehypeFadeWords, rehypeRedactVendors, remarkHtmlAsText } from '../answers/markdownPlugins';
import { expandRegionalNames } from '../answers/regionalNames';
import { useReveal } from './useReveal';

// rehype-highlight registers all its languages whenever a processor is set up, and react-markdown
// sets one up on every render of every block; its transformer keeps no state, so one made at load
// serves them all.
const highlightCode = rehypeHighlight({ detect: false });
const rehypeHighlightOnce = () => highlightCode;

const REMARK = [remarkGfm, remarkHtmlAsText];
const REHYPE = [[rehypeSanitize, ANSWER_SCHEMA], rehypeRedactVendors, rehypeHighlightOnce] as const;
const REHYPE_FADING = [...REHYPE, rehypeFadeWords] as const;

function languageOf(className: string | undefined): string | null {
  const match = /(?:^|\s)language-([\w+-]+)/.exec(className ?? '');
  return match ? (match[1] as string) : null;
}

const components: Components = {
  a: ({ href, children }) =>
    isWebUrl(href) ? (
      <a
        href={href}
        rel="noopener noreferrer"
        onClick={(event) => {
          event.preventDefault();
          void openExternalUrl(href);
        }}
        className="text-sky-300 underline decoration-sky-300/40 underline-offset-2 hover:decoration-sky-300"
      >
        {children}
      </a>
    ) : (
      <span>{children}</span>
    ),
  img: ({ src, alt }) =>
    typeof src === 'string' && isWebUrl(src) ? (
      <img src={src} alt={alt ?? ''} loading="lazy" referrerPolicy="no-referrer" className="my-2 max-w-full rounded border border-edge" />
    ) : null,
  // Wide tables and code scroll sideways; a tab stop lets keyboard users scroll them too.
  table: ({ children }) => (
    <div tabIndex={0} className="my-2 overflow-x-auto rounded border border-edge">
      <table className="w-full border-collapse text-xs">{children}</table>
    </div>
  ),
  pre: ({ children }) => <pre tabIndex={0} className="my-2 overflow-x-auto rounded border border-edge bg-black/40 p-2.5 text-[12px] leading-snug">{children}</pre>,
  code: ({ className, children }) => {
    const language = languageOf(className);
    if (language) return <code className={`${className ?? ''} font-mono`} data-language={language}>{children}</code>;
    return <code className="rounded bg-white/[0.06] px-1 py-px font-mono text-[12px] text-amber-200/90">{children}</code>;
  },
};

const Block = memo(function Block({ text, fading }: { text: string; fading: boolean }) {
  return (
    <ReactMarkdown remarkPlugins={REMARK} rehypePlugins={(fading ? REHYPE_FADING : REHYPE) as never} components={components}>
      {text}
    </ReactMarkdown>
  );
});

function useDisplayText(content: string): string {
  return useMemo(() => expandRegionalNames(content, getRegionalDisplayName), [content]);
}

/**
 * Streaming or finished, the answer is drawn block by block: a block whose text did not change
 * is never parsed again, so each frame of a stream parses only the growing last block, and the
 * end of a stream redraws only that block instead of the whole answer.
 */
export function AnswerMarkdown({ content, streaming }: { content: string; streaming: boolean }): ReactNode {
  const text = useDisplayText(content);
  const shown = useReveal(text, streaming);
  const blocks = useMemo(() => splitMarkdownBlocks(shown), [shown]);
  return (
    <div className="vask-answer text-[13px] leading-relaxed text-zinc-200">
      {blocks.map((block, i) => (
        <Block key={i} text={block} fading={streaming && i === blocks.length - 1} />
      ))}
    </div>
  );
}
