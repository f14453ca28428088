/**
 * A small in-memory API server for session tests: accounts, rotating refresh tokens, bearer
 * checks and scriptable faults. Its `handle` answers fetch calls; `shellHandler` answers the fake
 * shell HTTP client with the same logic.
 */
import { json, type FetchCall } from '../../api/testing/fakeFetch';
import type { FakeHandler } from '../../api/testing/fakeShellHttp';

export type Fault = 'network' | 'hang' | number;

interface Account {
  id: string;
  email: string;
  password: string;
  name?: string;
  role: string;
}

export class FakeAuthServer {
  readonly accounts = new Map<string, Account>();
  private readonly access = new Map<string, string>();
  private readonly refresh = new Map<string, string>();
  /** Refresh tokens already exchanged; presenting one again is answered as just rotated elsewhere. */
  private readonly rotated = new Set<string>();
  /** Awaited after a refresh token was rotated and before the answer goes out. */
  refreshAnswerGate: (() => Promise<void>) | null = null;
  readonly calls: FetchCall[] = [];
  /** Faults by "METHOD /path". */
  readonly faults = new Map<string, Fault>();
  private seq = 0;

  addAccount(email: string, password: string, name?: string): Account {
    const account: Account = { id: `user-${this.accounts.size + 1}`, email, password, role: 'USER', ...(name ? { name } : {}) };
    this.accounts.set(account.id, account);
    return account;
  }

  /** A fresh token pair for the account. */
  issue(userId: string): { accessToken: string; refreshToken: string } {
    this.seq += 1;
    const accessToken = `at-${userId}-${this.seq}`;
    const refreshToken = `rt-${userId}-${this.seq}`;
    this.access.set(accessToken, userId);
    this.refresh.set(refreshToken, userId);
    return { accessToken, refreshToken };
  }

  expireAccess(token: string): void {
    this.access.delete(token);
  }

  revokeRefresh(token: string): void {
    this.refresh.delete(token);
  }

  user(id: string): Record<string, unknown> {
    const a = this.accounts.get(id)!;
    return { id: a.id, email: a.email, role: a.role, createdAt: '2025-01-01T00:00:00.000Z', ...(a.name ? { name: a.name } : {}) };
  }

  count(method: string, path: string): number {
    return this.calls.filter((c) => c.method === method && c.path === path).length;
  }

  private session(userId: string, status = 200) {
    return json(status, { ...this.issue(userId), user: this.user(userId) });
  }

  handle = async (call: FetchCall): Promise<Response> => {
    this.calls.push(call);
    const fault = this.faults.get(`${call.method} ${call.path}`);
    if (fault === 'network') throw new TypeError('Failed to fetch');
    if (fault === 'hang') return new Promise<Response>(() => {});
    if (typeof fault === 'number') return json(fault, { message: 'Upstream exploded in /srv/app.js' });

    const body = call.body ? (JSON.parse(call.body) as Record<string, string>) : {};
    const bearer = call.headers.authorization?.replace('Bearer ', '') ?? '';
    const caller = this.access.get(bearer);
    switch (`${call.method} ${call.path}`) {
      case 'POST /auth/login': {
        const account = [...this.accounts.values()].find((a) => a.email === body.email && a.password === body.password);
        return account ? this.session(account.id) : json(401, { message: 'Invalid credentials' });
      }
      case 'POST /auth/register': {
        if ([...this.accounts.values()].some((a) => a.email === body.email)) return json(409, { message: 'Email taken' });
        const account = this.addAccount(body.email!, body.password!, body.name);
        return this.session(account.id, 201);
      }
      case 'POST /auth/refresh': {
        const owner = this.refresh.get(body.refreshToken ?? '');
        if (!owner && this.rotated.has(body.refreshToken ?? '')) {
          return json(401, { message: 'Invalid or expired refresh token', code: 'refresh_token_rotated' });
        }
        if (!owner) return json(401, { message: 'Invalid refresh token' });
        this.refresh.delete(body.refreshToken!);
        this.rotated.add(body.refreshToken!);
        const answer = this.session(owner);
        const gate = this.refreshAnswerGate;
        this.refreshAnswerGate = null;
        if (gate) await gate();
        return answer;
      }
      case 'POST /auth/logout':
        this.refresh.delete(body.refreshToken ?? '');
        return new Response(null, { status: 204 });
      case 'POST /auth/forgot-password':
        return new Response(null, { status: 204 });
      case 'GET /auth/me':
        return caller ? json(200, this.user(caller)) : json(401, { message: 'Unauthorized' });
      case 'POST /auth/email': {
        if (!caller) return json(401, { message: 'Unauthorized' });
        const email = body.email ?? '';
        if ([...this.accounts.values()].some((a) => a.id !== caller && a.email === email)) {
          return json(409, { message: 'Email already registered' });
        }
        this.accounts.get(caller)!.email = email;
        return json(200, this.user(caller));
      }
      case 'DELETE /users/me':
        if (!caller) return json(401, {});
        this.accounts.delete(caller);
        return new Response(null, { status: 204 });
      default:
        return caller ? json(200, { path: call.path, user: caller }) : json(401, { message: 'Unauthorized' });
    }
  };

  /** The same server behind the fake shell HTTP client. */
  shellHandler: FakeHandler = async (request) => {
    const headers: Record<string, string> = {};
    for (const [k, v] of request.headers) headers[k.toLowerCase()] = v;
    const call: FetchCall = {
      method: request.method,
      path: request.url.replace(/^https?:\/\/[^/]+/, ''),
      headers,
      body: request.data ? new TextDecoder().decode(Uint8Array.from(request.data)) : null,
      rawBody: request.data,
      signal: null,
    };
    let response: Response;
    try {
      response = await this.handle(call);
    } catch (error) {
      return error instanceof Error ? error.message : String(error);
    }
    const replyHeaders: Array<[string, string]> = [];
    response.headers.forEach((value, key) => replyHeaders.push([key, value]));
    const text = await response.text();
    return { status: response.status, headers: replyHeaders, chunks: text ? [text] : [] };
  };
}
