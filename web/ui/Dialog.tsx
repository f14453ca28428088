/**
 * Modal dialogs and drawers. Built on Radix: portalled to the body, focus moved in on open and
 * trapped while open, the page behind hidden from assistive technology and unreachable by
 * pointer, Escape and a press beside the dialog close it. On close, focus goes back to the element
 * that had it when the dialog opened (or to `returnFocusTo`).
 */
import * as RadixDialog from '@radix-ui/react-dialog';
import { useLayoutEffect, useRef, type ComponentPropsWithoutRef, type ReactNode, type RefObject } from 'react';
import { cx } from './classNames';

export type DialogPlacement = 'center' | 'top' | 'right';
export type DialogLayer = 'overlay' | 'announcement' | 'notice';

const PLACEMENT: Record<DialogPlacement, string> = {
  center: 'items-center justify-center p-4',
  top: 'items-start justify-center pt-[12vh]',
  right: 'justify-end',
};

const LAYER: Record<DialogLayer, string> = {
  overlay: 'z-overlay',
  announcement: 'z-announcement',
  notice: 'z-notice',
};

type ContentProps = Omit<ComponentPropsWithoutRef<typeof RadixDialog.Content>, 'children' | 'className' | 'asChild'>;

export interface DialogProps extends ContentProps {
  /** Defaults to true: most dialogs are shown by mounting them. */
  open?: boolean;
  onClose: () => void;
  children: ReactNode;
  /** Classes of the dialog box itself. */
  className?: string;
  /** Classes of the dimmed backdrop (its colour and blur). */
  backdropClassName?: string;
  placement?: DialogPlacement;
  layer?: DialogLayer;
  /** False while the dialog must stay (an action is running, or it cannot be dismissed). */
  dismissible?: boolean;
  /** The element to focus when the dialog opens; the first focusable one otherwise. */
  initialFocus?: RefObject<HTMLElement | null>;
  /** Where focus goes on close when the opener is gone (a menu item that closed with its menu). */
  returnFocusTo?: RefObject<HTMLElement | null>;
  testId?: string;
}

function focusable(element: Element | null | undefined): element is HTMLElement {
  return element instanceof HTMLElement && element.isConnected && element !== document.body;
}

export function Dialog({
  open = true,
  onClose,
  children,
  className,
  backdropClassName = 'bg-black/60',
  placement = 'center',
  layer = 'overlay',
  dismissible = true,
  initialFocus,
  returnFocusTo,
  testId,
  ...content
}: DialogProps) {
  const opener = useRef<Element | null>(null);
  useLayoutEffect(() => {
    if (open) opener.current = document.activeElement;
  }, [open]);

  const stay = (event: Event) => {
    if (!dismissible) event.preventDefault();
  };

  return (
    <RadixDialog.Root open={open} onOpenChange={(next) => !next && dismissible && onClose()}>
      <RadixDialog.Portal>
        <RadixDialog.Overlay className={cx('fixed inset-0 flex', LAYER[layer], PLACEMENT[placement], backdropClassName)}>
          <RadixDialog.Content
            aria-modal="true"
            aria-describedby={undefined}
            data-testid={testId}
            className={cx('outline-none', className)}
            onEscapeKeyDown={stay}
            onPointerDownOutside={stay}
            onInteractOutside={stay}
            onOpenAutoFocus={(event) => {
              if (initialFocus?.current) {
                event.preventDefault();
                initialFocus.current.focus();
              }
            }}
            onCloseAutoFocus={(event) => {
              event.preventDefault();
              const target = focusable(opener.current) ? opener.current : returnFocusTo?.current;
              if (focusable(target)) target.focus();
            }}
            {...content}
          >
            {children}
          </RadixDialog.Content>
        </RadixDialog.Overlay>
      </RadixDialog.Portal>
    </RadixDialog.Root>
  );
}

/** The dialog's name. Every dialog has one; `hidden` keeps it for screen readers only. */
export function DialogTitle({ hidden = false, className, ...rest }: ComponentPropsWithoutRef<typeof RadixDialog.Title> & { hidden?: boolean }) {
  return <RadixDialog.Title className={hidden ? 'sr-only' : className} {...rest} />;
}

/** A button that closes the enclosing dialog. */
export const DialogClose = RadixDialog.Close;
