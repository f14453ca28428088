/** The asset's news: up to ten headlines, opened in the system browser, shown as plain text. */
import { mentionsVendor } from '../../foundation/api/vendorRedaction';
import { openExternalUrl } from '../../foundation/shell/openExternal';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { TimeAgoCell } from '../../ui';
import { safeWebUrl } from '../logic/links';
import type { NewsItem } from '../logic/sectionReaders';
import { Section } from '../ui/Section';
import type { SectionCommon } from './common';

const SENTIMENT_TONE = { positive: 'bg-emerald-500/15 text-emerald-300', negative: 'bg-red-500/15 text-red-300', neutral: 'bg-white/5 text-muted' } as const;

export function NewsSection({ common, news, loading, onOpened }: { common: SectionCommon; news: readonly NewsItem[] | undefined; loading: boolean; onOpened: () => void }) {
  const t = useTranslation();
  if (!loading && (!news || news.length === 0)) return null;
  return (
    <Section symbol={common.symbol} anchor="news" title={t('asset.sections.news')} hasData={Boolean(news && news.length > 0)} loading={loading}>
      <ul className="divide-y divide-edge/40">
        {(news ?? []).map((item) => {
          const url = safeWebUrl(item.url);
          const source = item.source && mentionsVendor(item.source) ? t('asset.sections.marketNews') : item.source;
          const body = (
            <>
              {item.sentiment && <span className={`mr-1.5 rounded px-1 text-[9px] uppercase ${SENTIMENT_TONE[item.sentiment]}`}>{item.sentiment}</span>}
              <span className="line-clamp-2 text-ink">{item.headline}</span>
              <span className="mt-0.5 flex gap-2 text-[10px] text-subtle">
                {source && <span>{source}</span>}
                {item.createdAt > 0 && <TimeAgoCell value={item.createdAt} />}
              </span>
            </>
          );
          return (
            <li key={item.id} className="py-1.5 text-xs">
              {url ? (
                <a
                  href={url}
                  target="_blank"
                  rel="noopener noreferrer"
                  className="block hover:bg-white/[0.03]"
                  onClick={(event) => {
                    event.preventDefault();
                    onOpened();
                    void openExternalUrl(url);
                  }}
                >
                  {body}
                </a>
              ) : (
                <div>{body}</div>
              )}
            </li>
          );
        })}
      </ul>
    </Section>
  );
}
