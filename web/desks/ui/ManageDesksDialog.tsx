/** "Manage workspaces": rename inline, delete after a confirmation. */
import { useState, type KeyboardEvent } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, Dialog, DialogTitle, FieldMessage } from '../../ui';
import { checkDeskName, NAME_MAX_LENGTH, type Workspace } from '../logic/workspaceModel';
import { useDeskStore } from '../store/useDeskStore';
import { DeskIcon } from './DeskIcon';

function DeskRow({ workspace }: { workspace: Workspace }) {
  const t = useTranslation();
  const [draft, setDraft] = useState<string | null>(null);
  const [confirming, setConfirming] = useState(false);
  const check = draft === null ? null : checkDeskName(draft);
  const error = check && !check.ok ? t(`desks.name.${check.reason}`) : null;

  const save = () => {
    if (!check || !check.ok) return;
    useDeskStore.getState().rename(workspace.id, check.name);
    setDraft(null);
  };
  const onKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      save();
    } else if (event.key === 'Escape') {
      // Cancels the rename only; the dialog stays.
      event.preventDefault();
      event.stopPropagation();
      setDraft(null);
    }
  };

  return (
    <li className="flex flex-col gap-1 border-b border-edge py-2 last:border-b-0" data-testid="desk-row">
      <div className="flex items-center gap-2">
        <span className="text-accent"><DeskIcon icon={workspace.icon} /></span>
        {draft === null ? (
          <span className="min-w-0 flex-1 truncate text-sm">{workspace.name}</span>
        ) : (
          <input
            autoFocus
            aria-label={t('desks.manageDialog.nameLabel', { name: workspace.name })}
            aria-invalid={error ? true : undefined}
            aria-describedby={error ? `desk-${workspace.id}-error` : undefined}
            maxLength={NAME_MAX_LENGTH}
            value={draft}
            onChange={(e) => setDraft(e.target.value)}
            onKeyDown={onKey}
            className="min-w-0 flex-1 rounded border border-edge bg-panel px-2 py-1 text-sm text-ink"
          />
        )}
        {draft === null ? (
          <Button size="sm" variant="ghost" onClick={() => setDraft(workspace.name)}>{t('desks.manageDialog.rename')}</Button>
        ) : (
          <Button size="sm" variant="secondary" onClick={save} disabled={!check?.ok}>{t('desks.manageDialog.saveName')}</Button>
        )}
        {confirming ? (
          <Button size="sm" variant="danger" onClick={() => useDeskStore.getState().deleteWorkspace(workspace.id)}>{t('desks.manageDialog.confirmDelete')}</Button>
        ) : (
          <Button size="sm" variant="ghost" onClick={() => setConfirming(true)}>{t('desks.manageDialog.delete')}</Button>
        )}
      </div>
      <FieldMessage id={`desk-${workspace.id}-error`} message={error} />
    </li>
  );
}

export function ManageDesksDialog({ onClose }: { onClose: () => void }) {
  const t = useTranslation();
  const workspaces = useDeskStore((s) => s.workspaces);
  return (
    <Dialog onClose={onClose} testId="manage-desks" className="w-[480px] max-w-full rounded-2xl border border-edge bg-canvas p-6 text-ink shadow-2xl">
      <div className="flex flex-col gap-4">
        <DialogTitle className="text-lg font-semibold">{t('desks.manageDialog.title')}</DialogTitle>
        {workspaces.length === 0 ? (
          <p className="text-sm text-muted">{t('desks.manageDialog.empty')}</p>
        ) : (
          <ul className="max-h-[50vh] overflow-y-auto">
            {workspaces.map((ws) => <DeskRow key={ws.id} workspace={ws} />)}
          </ul>
        )}
        <div className="flex justify-end">
          <Button variant="ghost" onClick={onClose}>{t('desks.manageDialog.close')}</Button>
        </div>
      </div>
    </Dialog>
  );
}
