/**
 * A stand-in for the shell's HTTP client commands, for tests: requests are answered by a handler
 * and bodies are handed out chunk by chunk, the way the shell streams them.
 */

export interface FakeRequest {
  method: string;
  url: string;
  headers: Array<[string, string]>;
  data: number[] | null;
}

export interface FakeReply {
  status: number;
  statusText?: string;
  headers?: Array<[string, string]>;
  url?: string;
  chunks?: string[];
  /** Reject the body read after the chunks (a dropped connection). */
  dropAfterChunks?: string;
  /** Never answer the body read after the chunks (a stalled stream). */
  stallAfterChunks?: boolean;
}

export type FakeHandler = (request: FakeRequest) => FakeReply | string | Promise<FakeReply | string>;

export class FakeShellHttp {
  readonly commands: Array<{ command: string; args: Record<string, unknown> }> = [];
  readonly requests: FakeRequest[] = [];
  private nextRid = 1;
  private readonly pending = new Map<number, FakeRequest>();
  private readonly bodies = new Map<number, { chunks: number[][]; reply: FakeReply }>();
  /** Resolves a pending send (for tests that abort in between). */
  sendGate: Promise<void> | null = null;

  constructor(private readonly handler: FakeHandler) {}

  invoke = async (command: string, args: Record<string, unknown> = {}): Promise<unknown> => {
    this.commands.push({ command, args });
    switch (command) {
      case 'plugin:http|fetch': {
        const config = args.clientConfig as FakeRequest;
        const rid = this.nextRid++;
        this.pending.set(rid, config);
        this.requests.push(config);
        return rid;
      }
      case 'plugin:http|fetch_send': {
        const request = this.pending.get(args.rid as number);
        if (!request) throw `resource id ${String(args.rid)} is invalid`;
        if (this.sendGate) await this.sendGate;
        const reply = await this.handler(request);
        if (typeof reply === 'string') throw reply;
        const rid = this.nextRid++;
        const encoder = new TextEncoder();
        this.bodies.set(rid, { chunks: (reply.chunks ?? []).map((c) => Array.from(encoder.encode(c))), reply });
        return { status: reply.status, statusText: reply.statusText ?? '', headers: reply.headers ?? [], url: reply.url ?? request.url, rid };
      }
      case 'plugin:http|fetch_read_body': {
        const body = this.bodies.get(args.rid as number);
        if (!body) throw `resource id ${String(args.rid)} is invalid`;
        const chunk = body.chunks.shift();
        if (chunk) return { chunk, done: false };
        if (body.reply.dropAfterChunks) throw body.reply.dropAfterChunks;
        if (body.reply.stallAfterChunks) return new Promise(() => {});
        return { chunk: [], done: true };
      }
      case 'plugin:http|fetch_cancel':
      case 'plugin:http|fetch_cancel_body':
        return null;
      default:
        throw `command ${command} not allowed`;
    }
  };

  count(command: string): number {
    return this.commands.filter((c) => c.command === command).length;
  }
}
