/**
 * The page-wide current-drag slot. Tab drags inside the dock are pointer-driven and may carry no
 * data transfer, so the asset being dragged is also kept here; drop targets read it when the
 * data transfer is empty. It is cleared at drop, drag end, a drop anywhere and Escape.
 */

let current: string | null = null;

export function setCurrentDrag(text: string): void {
  current = text;
}

export function currentDrag(): string | null {
  return current;
}

export function clearCurrentDrag(): void {
  current = null;
}

/** Reads an asset drag: the data transfer first, then the slot. */
export function readDragText(dataTransfer: DataTransfer | null | undefined, mime: string): string | null {
  let text = '';
  try {
    text = dataTransfer?.getData(mime) ?? '';
  } catch {
    /* some browsers refuse getData outside the drop event */
  }
  return text !== '' ? text : current;
}

/** Clears the slot on any drop, drag end or Escape in the page; returns the uninstaller. */
export function installDragSlotClearing(target: Window = window): () => void {
  const clear = () => clearCurrentDrag();
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') clearCurrentDrag();
  };
  target.addEventListener('drop', clear);
  target.addEventListener('dragend', clear);
  target.addEventListener('keydown', onKey);
  return () => {
    target.removeEventListener('drop', clear);
    target.removeEventListener('dragend', clear);
    target.removeEventListener('keydown', onKey);
  };
}
