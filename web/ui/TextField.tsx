/**
 * A labelled text input. The hint and the validation message are tied to the input through
 * aria-describedby, the input is marked invalid while a message shows, and the message is
 * announced when it appears.
 */
import { useId, type InputHTMLAttributes, type ReactNode, type Ref } from 'react';
import { cx } from './classNames';

export interface TextFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'id'> {
  label: ReactNode;
  /** A fixed id (forms with several instances pass their own prefix); generated otherwise. */
  id?: string;
  hint?: ReactNode;
  error?: ReactNode;
  /** Extra content inside the field's frame after the input (a show-password toggle). */
  trailing?: ReactNode;
  labelClassName?: string;
  inputClassName?: string;
  ref?: Ref<HTMLInputElement>;
}

export function describedBy(...ids: Array<string | false | null | undefined>): string | undefined {
  const joined = ids.filter(Boolean).join(' ');
  return joined === '' ? undefined : joined;
}

export function TextField({ label, id, hint, error, trailing, className, labelClassName, inputClassName, ref, ...input }: TextFieldProps) {
  const generated = useId();
  const inputId = id ?? generated;
  const hintId = `${inputId}-hint`;
  const errorId = `${inputId}-error`;
  const hasError = error !== undefined && error !== null && error !== false && error !== '';
  return (
    <div className={cx('flex flex-col gap-1.5', className)}>
      <label htmlFor={inputId} className={labelClassName ?? 'text-xs font-medium text-muted'}>
        {label}
      </label>
      <div className="relative">
        <input
          ref={ref}
          id={inputId}
          aria-invalid={hasError || undefined}
          aria-describedby={describedBy(hint ? hintId : null, hasError ? errorId : null, input['aria-describedby'])}
          className={inputClassName ?? cx('w-full rounded-lg border bg-canvas px-3 py-2 text-sm text-ink placeholder:text-subtle', hasError ? 'border-red-500/70' : 'border-edge')}
          {...input}
        />
        {trailing}
      </div>
      {hint && (
        <p id={hintId} className="text-xs text-subtle">
          {hint}
        </p>
      )}
      <FieldMessage id={errorId} message={hasError ? error : null} />
    </div>
  );
}

/**
 * The validation message of a field. The live region stays in the page while empty, so screen
 * readers announce the message when it appears rather than missing a region added with it.
 */
export function FieldMessage({ id, message, className }: { id: string; message: ReactNode; className?: string }) {
  return (
    <p id={id} aria-live="polite" className={cx(message ? (className ?? 'text-xs text-red-400') : 'sr-only')}>
      {message}
    </p>
  );
}
