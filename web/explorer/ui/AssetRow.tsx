/** One asset row of the Explorer: symbol and name, then the quote or the exchange and class tags. */
import type { MouseEvent, ReactNode } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import type { AssetRef } from '../../market';
import { Button, ChangeCell, PriceCell } from '../../ui';
import { setAssetDrag } from '../actions';
import { CLASS_TAG, exchangeShortName, priceDigits } from '../logic/assetRows';

export interface AssetRowProps {
  asset: AssetRef;
  price?: number | undefined;
  changePercent?: number | undefined;
  showTags?: boolean;
  indent?: number;
  selected?: boolean;
  trailing?: ReactNode;
  onClick: (event: MouseEvent) => void;
  onContextMenu: (event: MouseEvent) => void;
  testId?: string;
}

export function AssetRow({ asset, price, changePercent, showTags, indent = 0, selected, trailing, onClick, onContextMenu, testId }: AssetRowProps) {
  const t = useTranslation();
  const hasQuote = price !== undefined;
  return (
    <div
      role="listitem"
      data-testid={testId ?? 'explorer-asset-row'}
      data-symbol={asset.symbol}
      data-onboarding="asset-row"
      data-selected={selected ? 'true' : undefined}
      draggable
      onDragStart={(e) => setAssetDrag(e, asset)}
      onContextMenu={onContextMenu}
      className={`group flex h-[32px] items-center gap-2 border-b border-white/[0.03] pr-2 text-xs ${selected ? 'bg-accent/15' : 'hover:bg-white/[0.04]'}`}
      style={{ paddingLeft: 12 + indent * 12 }}
    >
      <Button variant="bare" onClick={onClick} className="flex min-w-0 flex-1 items-center gap-2 text-left">
        <span className="flex min-w-0 flex-1 flex-col leading-tight">
          <span className="truncate font-mono text-[11px] font-semibold text-ink">{asset.symbol}</span>
          {asset.name !== asset.symbol ? <span className="truncate text-[10px] text-muted">{asset.name}</span> : null}
        </span>
        {hasQuote ? (
          <span className="flex shrink-0 flex-col items-end leading-tight">
            <PriceCell value={price} digits={priceDigits(asset.type, price, asset.symbol)} className="text-[11px]" />
            <ChangeCell percent={changePercent ?? null} className="text-[10px]" />
          </span>
        ) : showTags ? (
          <span className="flex shrink-0 items-center gap-1 text-[9px] font-semibold uppercase text-subtle">
            {asset.type === 'STOCK' && asset.exchange ? <span title={t('explorer.exchangeTip', { exchange: asset.exchange })}>{exchangeShortName(asset.exchange)}</span> : null}
            {asset.currency && asset.currency !== 'USD' ? <span title={t('explorer.quotedIn', { currency: asset.currency })}>{asset.currency}</span> : null}
            <span className="rounded-sm bg-white/[0.06] px-1 py-px">{CLASS_TAG[asset.type]}</span>
          </span>
        ) : null}
      </Button>
      {trailing}
    </div>
  );
}
