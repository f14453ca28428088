/** "Layout templates": pick a preset desk, confirm, then apply it or save it as a new desk. */
import { useState } from 'react';
import { findTemplate, PICKER_TEMPLATE_IDS, templateName, type TemplateId } from '../../dashboard';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, Dialog, DialogTitle } from '../../ui';
import { applyTemplateWithNotice } from './applyTemplate';
import { TemplateCards } from './TemplateCards';

export function TemplatePickerDialog({ onClose }: { onClose: () => void }) {
  const t = useTranslation();
  const language = useLocaleStore((s) => s.locale);
  const [chosen, setChosen] = useState<TemplateId | null>(null);
  const template = chosen ? findTemplate(chosen) : null;

  const apply = (createWorkspace: boolean) => {
    if (!chosen) return;
    applyTemplateWithNotice(chosen, createWorkspace);
    onClose();
  };

  return (
    <Dialog onClose={onClose} testId="template-picker" className="w-[560px] max-w-full rounded-2xl border border-edge bg-canvas p-6 text-ink shadow-2xl">
      {template ? (
        <div className="flex flex-col gap-4">
          <DialogTitle className="text-lg font-semibold">{t('desks.picker.confirmTitle', { name: templateName(template, language) })}</DialogTitle>
          <p className="text-sm leading-relaxed text-muted">{t('desks.picker.confirmBody')}</p>
          <div className="flex justify-end gap-2">
            <Button variant="ghost" onClick={() => setChosen(null)}>{t('desks.picker.back')}</Button>
            <Button variant="secondary" onClick={() => apply(true)}>{t('desks.picker.saveAsNew')}</Button>
            <Button variant="primary" onClick={() => apply(false)}>{t('desks.picker.apply')}</Button>
          </div>
        </div>
      ) : (
        <div className="flex flex-col gap-4">
          <div>
            <DialogTitle className="text-lg font-semibold">{t('desks.picker.title')}</DialogTitle>
            <p className="mt-1 text-sm text-muted">{t('desks.picker.subtitle')}</p>
          </div>
          <TemplateCards ids={PICKER_TEMPLATE_IDS} selected={null} onSelect={setChosen} label={t('desks.picker.title')} />
          <p className="text-xs text-subtle">{t('desks.picker.later')}</p>
          <div className="flex justify-end">
            <Button variant="ghost" onClick={onClose}>{t('desks.picker.close')}</Button>
          </div>
        </div>
      )}
    </Dialog>
  );
}
