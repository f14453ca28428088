/** The rules of the three e-mail forms: when submit is enabled and which message a field shows. */

export const MIN_PASSWORD_LENGTH = 8;

export type FieldMessage = 'invalidEmail' | 'passwordRequired' | 'passwordTooShort' | 'passwordsDontMatch';

export function looksLikeEmail(email: string): boolean {
  return email.includes('@');
}

export interface LoginFields {
  email: string;
  password: string;
}

export interface Touched {
  email?: boolean;
  password?: boolean;
  confirm?: boolean;
}

export function canSubmitLogin(fields: LoginFields, isLoading: boolean): boolean {
  return looksLikeEmail(fields.email) && fields.password !== '' && !isLoading;
}

/** An e-mail only complains once it was touched and holds something without "@". */
function emailMessage(email: string, touched: boolean | undefined): FieldMessage | null {
  return touched && email !== '' && !looksLikeEmail(email) ? 'invalidEmail' : null;
}

export function loginMessages(fields: LoginFields, touched: Touched): { email: FieldMessage | null; password: FieldMessage | null } {
  return {
    email: emailMessage(fields.email, touched.email),
    password: touched.password && fields.password === '' ? 'passwordRequired' : null,
  };
}

export interface RegisterFields {
  name: string;
  email: string;
  password: string;
  confirm: string;
}

export function canSubmitRegister(fields: RegisterFields, isLoading: boolean): boolean {
  return (
    looksLikeEmail(fields.email) &&
    fields.password.length >= MIN_PASSWORD_LENGTH &&
    fields.password === fields.confirm &&
    !isLoading
  );
}

export function registerMessages(
  fields: RegisterFields,
  touched: Touched,
): { email: FieldMessage | null; password: FieldMessage | null; confirm: FieldMessage | null } {
  return {
    email: emailMessage(fields.email, touched.email),
    password: touched.password && fields.password.length < MIN_PASSWORD_LENGTH ? 'passwordTooShort' : null,
    confirm: touched.confirm && fields.confirm !== fields.password ? 'passwordsDontMatch' : null,
  };
}

/** The name sent with a registration: trimmed, and left out when nothing is left. */
export function registrationName(name: string): string | undefined {
  const trimmed = name.trim();
  return trimmed === '' ? undefined : trimmed;
}

export function canSubmitForgot(email: string, isLoading: boolean): boolean {
  return looksLikeEmail(email) && !isLoading;
}
