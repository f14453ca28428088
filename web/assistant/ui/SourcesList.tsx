/** The web sources of an answer, each opened in the system browser. */
import { ChevronDown } from 'lucide-react';
import { useState } from 'react';
import { isWebUrl, openExternalUrl } from '../../foundation/shell/openExternal';
import { redactVendorNames } from '../../foundation/api/vendorRedaction';
import type { SourceRecord } from '../protocol/types';

function hostOf(url: string): string {
  try {
    return new URL(url).hostname.replace(/^www\./, '');
  } catch {
    return url;
  }
}

function Favicon({ host }: { host: string }) {
  const [failed, setFailed] = useState(false);
  // A favicon that cannot be fetched (offline, unknown host) leaves no placeholder behind.
  if (failed) return null;
  return (
    <img
      src={`https://icons.duckduckgo.com/ip3/${encodeURIComponent(host)}.ico`}
      alt=""
      width={14}
      height={14}
      loading="lazy"
      referrerPolicy="no-referrer"
      onError={() => setFailed(true)}
      className="h-3.5 w-3.5 shrink-0 rounded-sm"
    />
  );
}

export function SourcesList({ sources }: { sources: readonly SourceRecord[] }) {
  const [open, setOpen] = useState(false);
  const usable = sources.filter((s) => isWebUrl(s.url));
  if (usable.length === 0) return null;
  return (
    <div className="mb-2">
      <button type="button" onClick={() => setOpen(!open)} aria-expanded={open} className="inline-flex items-center gap-1 text-[11px] text-zinc-400 hover:text-zinc-200">
        Analyzed {usable.length} {usable.length === 1 ? 'source' : 'sources'}
        <ChevronDown aria-hidden className={`h-3 w-3 transition-transform ${open ? 'rotate-180' : ''}`} />
      </button>
      {open ? (
        <ol className="mt-1 max-h-[240px] space-y-px overflow-y-auto rounded border border-edge bg-black/20 p-1">
          {usable.map((source, i) => {
            const host = hostOf(source.url);
            const title = source.title?.trim() ? redactVendorNames(source.title) : host;
            const site = source.publisher?.trim() ? redactVendorNames(source.publisher) : host;
            return (
              <li key={source.url}>
                <button
                  type="button"
                  onClick={() => void openExternalUrl(source.url)}
                  title={source.url}
                  className="flex w-full items-center gap-2 rounded px-1.5 py-1 text-left text-[11.5px] hover:bg-white/[0.04]"
                >
                  <Favicon host={host} />
                  <span className="min-w-0 flex-1 truncate text-zinc-200">{title}</span>
                  <span className="shrink-0 truncate text-[10.5px] text-zinc-500">{site}</span>
                  <span className="shrink-0 font-mono text-[10px] text-zinc-600">[{i + 1}]</span>
                </button>
              </li>
            );
          })}
        </ol>
      ) : null}
    </div>
  );
}
