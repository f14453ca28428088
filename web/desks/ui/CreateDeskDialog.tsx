/** "New workspace": name, icon, whether to take the current state and whether to switch to it. */
import { useState, type FormEvent } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, cx, Dialog, DialogTitle, TextField } from '../../ui';
import { checkDeskName, DEFAULT_DIALOG_ICON, NAME_MAX_LENGTH, WORKSPACE_ICONS, type WorkspaceIcon } from '../logic/workspaceModel';
import { useDeskStore } from '../store/useDeskStore';
import { DeskIcon } from './DeskIcon';

export function CreateDeskDialog({ onClose }: { onClose: () => void }) {
  const t = useTranslation();
  const [name, setName] = useState('');
  const [icon, setIcon] = useState<WorkspaceIcon>(DEFAULT_DIALOG_ICON);
  const [takeSnapshot, setTakeSnapshot] = useState(true);
  const [activate, setActivate] = useState(true);
  const [touched, setTouched] = useState(false);
  const check = checkDeskName(name);
  const error = touched && !check.ok ? t(`desks.name.${check.reason}`) : null;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    setTouched(true);
    if (!check.ok) return;
    const store = useDeskStore.getState();
    const snapshot = takeSnapshot ? store.captureSnapshot() : {};
    const id = store.createWorkspace(check.name, { icon, snapshot, activate: false });
    if (id === '') return;
    if (activate) store.switchWorkspace(id);
    onClose();
  };

  return (
    <Dialog onClose={onClose} testId="create-desk" className="w-[440px] max-w-full rounded-2xl border border-edge bg-canvas p-6 text-ink shadow-2xl">
      <form className="flex flex-col gap-4" onSubmit={submit} noValidate>
        <DialogTitle className="text-lg font-semibold">{t('desks.create.title')}</DialogTitle>
        <TextField
          label={t('desks.create.name')}
          placeholder={t('desks.create.placeholder')}
          value={name}
          maxLength={NAME_MAX_LENGTH}
          onChange={(e) => {
            setName(e.target.value);
            setTouched(true);
          }}
          error={error}
          autoFocus
        />
        <fieldset className="flex flex-col gap-2">
          <legend className="mb-1.5 text-xs font-medium text-muted">{t('desks.create.icon')}</legend>
          <div className="flex flex-wrap gap-1.5" role="radiogroup" aria-label={t('desks.create.icon')}>
            {WORKSPACE_ICONS.map((option) => (
              <label
                key={option}
                title={t(`desks.icons.${option}`)}
                className={cx(
                  'flex h-8 w-8 cursor-pointer items-center justify-center rounded-lg border text-muted',
                  icon === option ? 'border-accent text-accent' : 'border-edge hover:border-zinc-600',
                )}
              >
                <input type="radio" name="desk-icon" className="sr-only" checked={icon === option} onChange={() => setIcon(option)} aria-label={t(`desks.icons.${option}`)} />
                <DeskIcon icon={option} className="h-4 w-4" />
              </label>
            ))}
          </div>
        </fieldset>
        <label className="flex items-center gap-2 text-sm text-muted">
          <input type="checkbox" checked={takeSnapshot} onChange={(e) => setTakeSnapshot(e.target.checked)} />
          {t('desks.create.snapshot')}
        </label>
        <label className="flex items-center gap-2 text-sm text-muted">
          <input type="checkbox" checked={activate} onChange={(e) => setActivate(e.target.checked)} />
          {t('desks.create.activate')}
        </label>
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={onClose}>{t('desks.create.cancel')}</Button>
          <Button variant="primary" type="submit" disabled={name.trim() === ''}>{t('desks.create.submit')}</Button>
        </div>
      </form>
    </Dialog>
  );
}
