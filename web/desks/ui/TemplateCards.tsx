/**
 * The cards of the offered layout templates: name, description and widget count. Used by the
 * template picker and the first-run desk step; a radio group, so the arrows move the choice.
 */
import { findTemplate, templateDescription, templateName, type TemplateId } from '../../dashboard';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { cx } from '../../ui';
import { DeskIcon } from './DeskIcon';

export function TemplateCards({
  ids,
  selected,
  onSelect,
  label,
}: {
  ids: readonly TemplateId[];
  selected: TemplateId | null;
  onSelect: (id: TemplateId) => void;
  label: string;
}) {
  const t = useTranslation();
  const language = useLocaleStore((s) => s.locale);
  return (
    <div role="radiogroup" aria-label={label} className="grid w-full gap-3 sm:grid-cols-2">
      {ids.map((id) => {
        const template = findTemplate(id)!;
        const checked = selected === id;
        return (
          <label
            key={id}
            data-testid={`template-card-${id}`}
            className={cx(
              'flex cursor-pointer flex-col gap-2 rounded-xl border bg-panel p-4 text-left transition',
              checked ? 'border-accent ring-1 ring-accent' : 'border-edge hover:border-zinc-600',
            )}
          >
            <input type="radio" name="layout-template" value={id} checked={checked} onChange={() => onSelect(id)} className="sr-only" />
            <span className="flex items-center gap-2 text-sm font-semibold text-ink">
              <span className="flex h-7 w-7 items-center justify-center rounded-lg bg-canvas text-accent">
                <DeskIcon icon={template.icon} className="h-4 w-4" />
              </span>
              {templateName(template, language)}
            </span>
            <span className="text-xs leading-relaxed text-muted">{templateDescription(template, language)}</span>
            <span className="text-[11px] font-medium text-subtle">{t('desks.picker.widgets', { count: template.items.length })}</span>
          </label>
        );
      })}
    </div>
  );
}
