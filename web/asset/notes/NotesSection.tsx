/**
 * The "Notes" section of an asset panel: loads the symbol's notes on first display, a composer
 * with pin toggle and character budget, and the list rendered as sanitised markdown. It answers
 * the shell's readiness question so prefilled text lands in this panel's composer.
 */
import { Pin, PinOff } from 'lucide-react';
import { Suspense, lazy, useEffect, useId, useState } from 'react';
import { useStore } from 'zustand';
import { onPageEvent, sendPageEvent } from '../../foundation/events/pageEvents';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { showToast } from '../../foundation/toasts/showToast';
import { Button } from '../../ui';
import { sectionAnchor } from '../ui/Section';
import { NOTE_MAX_LENGTH, appendPrefill, clampNote, type AssetNote } from './notesStore';
import { assetNotesStore } from './notesWiring';

// The chat's sanitising renderer, loaded with the first note shown; until then the note is plain text.
const NoteMarkdown = lazy(() => import('../../assistant').then((m) => ({ default: m.AnswerMarkdown })));

export function NotesSection({ symbol }: { symbol: string }) {
  const t = useTranslation();
  const key = symbol.toUpperCase();
  const notes = useStore(assetNotesStore, (s) => s.bySymbol[key]);
  const status = useStore(assetNotesStore, (s) => s.status[key]);
  const [draft, setDraft] = useState('');
  const [pinned, setPinned] = useState(false);
  const [saving, setSaving] = useState(false);
  const composerId = useId();

  useEffect(() => {
    if (assetNotesStore.getState().bySymbol[key] === undefined) void assetNotesStore.getState().loadForSymbol(key);
  }, [key]);

  useEffect(() => {
    const offPrefill = onPageEvent('vask:prefill-asset-note', (detail) => {
      if (typeof detail?.symbol !== 'string' || detail.symbol.toUpperCase() !== key || typeof detail.content !== 'string') return;
      const content = detail.content;
      setDraft((current) => appendPrefill(current, content));
    });
    const offReadiness = onPageEvent('vask:asset-notes-readiness', (detail) => {
      if (detail?.phase === 'request' && typeof detail.symbol === 'string' && detail.symbol.toUpperCase() === key) sendPageEvent('vask:asset-notes-readiness', { symbol: key, phase: 'ready' });
    });
    sendPageEvent('vask:asset-notes-readiness', { symbol: key, phase: 'ready' });
    return () => {
      offPrefill();
      offReadiness();
    };
  }, [key]);

  const save = async () => {
    const content = draft.trim();
    if (content === '' || saving) return;
    setSaving(true);
    try {
      await assetNotesStore.getState().createNote(key, content, pinned);
      setDraft('');
      setPinned(false);
    } catch {
      showToast({ kind: 'error', message: t('asset.notes.saveFailed') });
    } finally {
      setSaving(false);
    }
  };

  const count = notes?.length ?? 0;
  return (
    <section id={sectionAnchor(key, 'notes')} tabIndex={-1} aria-label={t('asset.notes.title')} className="rounded-md border border-edge bg-panel/60 outline-none" data-testid="asset-notes">
      <header className="flex items-center gap-2 border-b border-edge/70 px-3 py-1.5">
        <h3 className="text-[11px] font-semibold uppercase tracking-wide text-ink">{t('asset.notes.title')}</h3>
        <span className="rounded bg-white/5 px-1.5 text-[10px] text-muted">{count}</span>
      </header>
      <div className="space-y-2 px-3 py-2 text-xs">
        <div>
          <label htmlFor={composerId} className="sr-only">
            {t('asset.notes.composerLabel', { symbol: key })}
          </label>
          <textarea
            id={composerId}
            value={draft}
            onChange={(e) => setDraft(clampNote(e.target.value))}
            placeholder={t('asset.notes.placeholder')}
            rows={3}
            className="w-full resize-y rounded border border-edge bg-canvas px-2 py-1.5 text-xs text-ink placeholder:text-subtle"
            data-testid="note-composer"
          />
          <div className="mt-1 flex flex-wrap items-center gap-2">
            <Button variant={pinned ? 'secondary' : 'ghost'} size="sm" className="inline-flex items-center" aria-pressed={pinned} onClick={() => setPinned((p) => !p)}>
              <Pin className="mr-1 h-3 w-3" aria-hidden />
              {pinned ? t('asset.notes.pinned') : t('asset.notes.pin')}
            </Button>
            <span className="text-[11px] text-subtle">{t('asset.notes.left', { count: NOTE_MAX_LENGTH - draft.length })}</span>
            <span className="flex-1" />
            <Button variant="primary" size="sm" disabled={draft.trim() === '' || saving} onClick={() => void save()} data-testid="note-save">
              {saving ? t('asset.notes.saving') : t('asset.notes.save')}
            </Button>
          </div>
          <p className="mt-1 text-[10px] text-subtle">{t('asset.notes.hint')}</p>
        </div>
        {status?.loading && notes === undefined ? (
          <p className="text-muted">{t('asset.notes.loading')}</p>
        ) : status?.error && notes === undefined ? (
          <p className="flex items-center gap-2 text-muted" role="status">
            {t('asset.notes.loadFailed')}
            <Button variant="link" onClick={() => void assetNotesStore.getState().loadForSymbol(key)}>
              {t('asset.retry')}
            </Button>
          </p>
        ) : count === 0 ? (
          <div className="text-muted">
            <p className="text-ink">{t('asset.notes.empty')}</p>
            <p>{t('asset.notes.emptyHint')}</p>
          </div>
        ) : (
          <ul className="space-y-1.5">
            {(notes ?? []).map((note) => (
              <NoteItem key={note.id} note={note} />
            ))}
          </ul>
        )}
      </div>
    </section>
  );
}

function NoteItem({ note }: { note: AssetNote }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(note.content);
  const store = assetNotesStore.getState();
  const failed = () => showToast({ kind: 'error', message: t('asset.notes.changeFailed') });
  const local = note.id.startsWith('local-');
  return (
    <li className="rounded border border-edge/70 bg-black/20 p-2" data-testid="note-item">
      <div className="mb-1 flex items-center gap-2 text-[10px] text-subtle">
        {note.pinned && <span className="rounded bg-amber-500/15 px-1 uppercase text-amber-300">{t('asset.notes.pinned')}</span>}
        <time dateTime={note.updatedAt}>{new Date(note.updatedAt).toLocaleString(lang)}</time>
        <span className="flex-1" />
        <Button variant="ghost" size="sm" className="inline-flex items-center px-1.5 py-0.5 text-[11px]" disabled={local} onClick={() => void store.togglePin(note.id).catch(failed)}>
          {note.pinned ? <PinOff className="mr-1 h-3 w-3" aria-hidden /> : <Pin className="mr-1 h-3 w-3" aria-hidden />}
          {note.pinned ? t('asset.notes.unpin') : t('asset.notes.pin')}
        </Button>
        <Button variant="ghost" size="sm" className="px-1.5 py-0.5 text-[11px]" disabled={local} onClick={() => { setText(note.content); setEditing(true); }}>
          {t('asset.notes.edit')}
        </Button>
        <Button
          variant="ghost"
          size="sm"
          className="px-1.5 py-0.5 text-[11px]"
          disabled={local}
          onClick={() => {
            if (window.confirm(t('asset.notes.confirmDelete'))) void store.deleteNote(note.id).catch(failed);
          }}
        >
          {t('asset.notes.delete')}
        </Button>
      </div>
      {editing ? (
        <div>
          <textarea aria-label={t('asset.notes.editLabel')} value={text} onChange={(e) => setText(clampNote(e.target.value))} rows={4} className="w-full rounded border border-edge bg-canvas px-2 py-1 text-xs text-ink" />
          <div className="mt-1 flex justify-end gap-2">
            <Button variant="ghost" size="sm" onClick={() => setEditing(false)}>
              {t('asset.notes.cancel')}
            </Button>
            <Button
              variant="primary"
              size="sm"
              disabled={text.trim() === ''}
              onClick={() => {
                setEditing(false);
                void store.updateNote(note.id, { content: text.trim() }).catch(failed);
              }}
            >
              {t('asset.notes.save')}
            </Button>
          </div>
        </div>
      ) : (
        <div className="vask-note-body" data-testid="note-body">
          <Suspense fallback={<p className="whitespace-pre-wrap text-[13px] text-zinc-200">{note.content}</p>}>
            <NoteMarkdown content={note.content} streaming={false} />
          </Suspense>
        </div>
      )}
    </li>
  );
}
