/** Markdown from the server: no raw HTML, and links open only http(s) addresses in the browser. */
import ReactMarkdown, { type Components } from 'react-markdown';
import { isWebUrl, openExternalUrl } from '../shell/openExternal';

const components: Components = {
  a: ({ href, children }) =>
    isWebUrl(href) ? (
      <a
        href={href}
        onClick={(event) => {
          event.preventDefault();
          void openExternalUrl(href);
        }}
        className="text-accent underline underline-offset-2 hover:text-ink"
      >
        {children}
      </a>
    ) : (
      <span>{children}</span>
    ),
  img: () => null,
};

export function SafeMarkdown({ text }: { text: string }) {
  return (
    <div className="space-y-2 text-sm leading-relaxed text-zinc-300 [&_li]:ml-4 [&_ol]:list-decimal [&_strong]:text-ink [&_ul]:list-disc">
      <ReactMarkdown components={components} skipHtml>
        {text}
      </ReactMarkdown>
    </div>
  );
}
