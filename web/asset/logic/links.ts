/**
 * Outside links the panel may open: only http(s) addresses, and for SEC filings only the SEC's
 * public HTTPS site — or the API server's own filing archive, which stands in for it offline — with
 * a well-formed accession number and a numeric CIK.
 */

export function safeWebUrl(value: string | undefined): string | null {
  if (!value) return null;
  try {
    const url = new URL(value);
    return url.protocol === 'https:' || url.protocol === 'http:' ? url.toString() : null;
  } catch {
    return null;
  }
}

const SEC_HOST = 'www.sec.gov';
const ACCESSION = /^\d{10}-\d{2}-\d{6}$/;

/**
 * The public link of a filing: the filing index page when the file sits under
 * `/Archives/edgar/data/{cik}/{folder}/`, else the file itself on the public host. Null unless the
 * result is HTTPS on the SEC's public site with a valid accession (when one is given).
 */
export function secFilingLink(fileUrl: string | undefined, accessionNo: string | undefined, archiveOrigin?: string): string | null {
  if (!fileUrl) return null;
  let url: URL;
  try {
    url = new URL(fileUrl);
  } catch {
    return null;
  }
  const onArchive = archiveOrigin !== undefined && url.origin === archiveOrigin && (url.protocol === 'https:' || url.protocol === 'http:');
  if (!onArchive && (url.hostname === 'data.sec.gov' || url.hostname === 'sec.gov')) url.hostname = SEC_HOST;
  if (url.username !== '' || url.password !== '') return null;
  if (!onArchive && (url.protocol !== 'https:' || url.hostname !== SEC_HOST || url.port !== '')) return null;
  const base = onArchive ? url.origin : `https://${SEC_HOST}`;
  const folder = /\/data\/([^/]+)\/([^/]+)\//.exec(url.pathname);
  if (folder) {
    const [, cik, dir] = folder as unknown as [string, string, string];
    if (!/^\d{1,10}$/.test(cik) || !/^\d{18}$/.test(dir)) return null;
    const accession = accessionNo ?? `${dir.slice(0, 10)}-${dir.slice(10, 12)}-${dir.slice(12)}`;
    if (!ACCESSION.test(accession) || accession.replace(/-/g, '') !== dir) return null;
    return `${base}/Archives/edgar/data/${cik}/${dir}/${accession}-index.htm`;
  }
  // The archive stands in only for filing folders, never for its other pages.
  if (onArchive) return null;
  if (accessionNo !== undefined && !ACCESSION.test(accessionNo)) return null;
  return url.toString();
}

/** "example.com/about" from "https://www.example.com/about/". */
export function displayHost(url: string): string {
  return url.replace(/^https?:\/\//i, '').replace(/^www\./i, '').replace(/\/$/, '');
}
