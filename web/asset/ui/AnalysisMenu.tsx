/** The header's "Vask AI" menu and the sections' split buttons that start an analysis. */
import { ChevronDown, Sparkles } from 'lucide-react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, Menu, MenuItem, MenuLabel } from '../../ui';
import { moreAnalyses, type AnalysisKind } from '../logic/prompts';

export function AnalysisMenu({ kinds, onRun }: { kinds: readonly AnalysisKind[]; onRun: (kind: AnalysisKind) => void }) {
  const t = useTranslation();
  return (
    <Menu
      trigger={
        <Button variant="secondary" size="sm" className="inline-flex items-center gap-1 whitespace-nowrap py-0.5">
          <Sparkles className="h-3.5 w-3.5 text-amber-300" aria-hidden />
          {t('asset.ai.menu')}
          <ChevronDown className="h-3 w-3" aria-hidden />
        </Button>
      }
      align="start"
      className="max-h-[360px] max-w-[256px] overflow-y-auto"
    >
      {kinds.map((kind, i) => (
        <MenuItem key={kind} onSelect={() => onRun(kind)} className={i === 0 ? 'font-semibold text-amber-200' : undefined}>
          {t(`asset.ai.kinds.${kind}`)}
        </MenuItem>
      ))}
    </Menu>
  );
}

export function AnalysisButton({ kind, symbol, onRun }: { kind: AnalysisKind; symbol: string; onRun: (kind: AnalysisKind) => void }) {
  const t = useTranslation();
  const label = t(`asset.ai.kinds.${kind}`);
  return (
    <span className="inline-flex items-stretch overflow-hidden rounded border border-edge">
      <Button variant="ghost" size="sm" className="inline-flex items-center whitespace-nowrap rounded-none px-2 py-0.5 text-[11px]" title={t('asset.ai.run', { label, symbol })} onClick={() => onRun(kind)}>
        <Sparkles className="mr-1 h-3 w-3 text-amber-300" aria-hidden />
        {t(`asset.ai.buttons.${kind}`)}
      </Button>
      <Menu
        trigger={
          <Button variant="ghost" size="sm" className="inline-flex items-center rounded-none border-l border-edge px-1 py-0.5" aria-label={t('asset.ai.more')}>
            <ChevronDown className="h-3 w-3" aria-hidden />
          </Button>
        }
        className="max-h-[360px] max-w-[256px] overflow-y-auto"
      >
        <MenuLabel>{t('asset.ai.more')}</MenuLabel>
        {moreAnalyses(kind).map((k, i) => (
          <MenuItem key={k} onSelect={() => onRun(k)}>
            {t(`asset.ai.kinds.${k}`)}
            {i === 0 && <span className="ml-2 text-[10px] uppercase text-amber-300">{t('asset.ai.recommended')}</span>}
          </MenuItem>
        ))}
      </Menu>
    </span>
  );
}
