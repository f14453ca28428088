import { describe, expect, it } from 'vitest';
import { apiErrorMessage, detailFromBody, displayableDetail } from './errorDetail';

const GENERIC = 'Network or server error. Try again.';

describe('displayableDetail', () => {
  it.each([
    ['a plain sentence', 400, 'Watchlist name is required', 'Watchlist name is required'],
    ['surrounding blanks trimmed', 409, '  Alert limit reached  ', 'Alert limit reached'],
    ['vendor name redacted inside a sentence', 404, 'No data from Polygon for this symbol', 'No data from market data for this symbol'],
  ])('shows %s', (_case, status, detail, expected) => {
    expect(displayableDetail(status, detail)).toBe(expected);
  });

  it.each([
    ['a 5xx status', 500, 'Something broke'],
    ['a 3xx status', 302, 'Moved'],
    ['an empty detail', 400, '   '],
    ['a bare reason phrase', 404, 'Not Found'],
    ['a bare reason phrase in lower case', 403, 'forbidden resource'],
    ['a field validation sentence', 400, 'name must be longer than or equal to 1 characters'],
    ['a nested field validation sentence', 400, 'items.0.symbol should not be empty'],
    ['a "property" validation sentence', 400, 'property foo should not exist'],
    ['an "each value in" validation sentence', 400, 'each value in tags must be a string'],
    ['a routing message', 404, 'Cannot GET /api/v2/things'],
    ['a method and path', 400, 'Failed POST /watchlists'],
    ['a path-like token', 400, 'File /var/lib/app.db is locked'],
    ['a URL', 400, 'See https://example.com/help'],
    ['an exception name', 400, 'NullPointerException at line 3'],
    ['an error class name', 400, 'TypeError: x is undefined'],
    ['an error code', 400, 'connect ECONNREFUSED'],
    ['braces', 400, 'Invalid {"a":1}'],
    ['angle brackets', 400, 'Bad <html> reply'],
    ['a backquote', 400, 'Column `name` missing'],
    ['an ORM name', 400, 'Prisma client failed'],
    ['a vendor error report', 400, 'Polygon API error while loading'],
    ['a vendor status report', 429, 'FMP 429 rate limited'],
  ])('hides %s', (_case, status, detail) => {
    expect(displayableDetail(status, detail)).toBeNull();
  });

  it('keeps a sentence that merely starts with an upper-case field-like word', () => {
    expect(displayableDetail(400, 'Password must be at least 8 characters')).toBe('Password must be at least 8 characters');
  });
});

describe('apiErrorMessage', () => {
  it('falls back to the generic text when the detail cannot be shown', () => {
    expect(apiErrorMessage(400, 'email must be an email', GENERIC)).toBe(GENERIC);
    expect(apiErrorMessage(400, undefined, GENERIC)).toBe(GENERIC);
    expect(apiErrorMessage(400, 'Watchlist name is required', GENERIC)).toBe('Watchlist name is required');
  });
});

describe('detailFromBody', () => {
  it.each([
    [{ message: 'One' }, 'One'],
    [{ message: ['One', 'Two'] }, 'One, Two'],
    [{ message: [1, 'Two'] }, 'Two'],
    [{ message: [] }, undefined],
    [{ error: 'x' }, undefined],
    ['text', undefined],
    [null, undefined],
  ])('reads %j as %j', (body, expected) => {
    expect(detailFromBody(body)).toBe(expected);
  });
});
