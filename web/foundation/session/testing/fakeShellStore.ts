/** A stand-in for the shell's persistent store commands, with a visible "disk". */

export class FakeShellStore {
  /** Values set but not necessarily saved. */
  readonly values = new Map<string, unknown>();
  /** What the last save wrote, one snapshot per save. */
  readonly saves: Array<Record<string, unknown>> = [];
  readonly commands: Array<{ command: string; args: Record<string, unknown> }> = [];
  readonly closed: number[] = [];
  private readonly valid = new Set<number>();
  private nextRid = 100;
  /** Commands of these kinds never answer (a hung store). */
  hang = new Set<string>();
  /** The next command of this kind fails with the message. */
  failNext = new Map<string, string>();

  constructor(initial: Record<string, unknown> = {}) {
    for (const [k, v] of Object.entries(initial)) this.values.set(k, v);
  }

  /** The store's handle went stale (the shell dropped its resource table). */
  invalidateHandles(): void {
    this.valid.clear();
  }

  get disk(): Record<string, unknown> {
    return this.saves.at(-1) ?? {};
  }

  count(command: string): number {
    return this.commands.filter((c) => c.command === command).length;
  }

  handles(command: string): boolean {
    return command.startsWith('plugin:store|') || command === 'plugin:resources|close';
  }

  invoke = async (command: string, args: Record<string, unknown> = {}): Promise<unknown> => {
    this.commands.push({ command, args });
    const verb = command.split('|')[1] ?? command;
    if (this.hang.has(verb)) return new Promise(() => {});
    const failure = this.failNext.get(verb);
    if (failure !== undefined) {
      this.failNext.delete(verb);
      throw failure;
    }
    if (command === 'plugin:resources|close') {
      this.closed.push(args.rid as number);
      this.valid.delete(args.rid as number);
      return null;
    }
    if (verb === 'load') {
      const rid = this.nextRid++;
      this.valid.add(rid);
      return rid;
    }
    const rid = args.rid as number;
    if (!this.valid.has(rid)) throw `resource id ${rid} is invalid`;
    const key = args.key as string;
    switch (verb) {
      case 'get':
        return this.values.has(key) ? [this.values.get(key), true] : [null, false];
      case 'set':
        this.values.set(key, args.value);
        return null;
      case 'delete':
        return this.values.delete(key);
      case 'save':
        this.saves.push(Object.fromEntries(this.values));
        return null;
      default:
        throw `command ${command} not allowed`;
    }
  };
}
