import { use_bridge } from "./bridge";

type Call = { cmd: string; args: unknown };
type Held = Call & { resolve(answer: unknown): void; reject(reason: unknown): void };
type Answer = unknown | ((args: any) => unknown);

/**
 * A host bridge for tests: answers each command from a table (null for the rest), records the
 * arguments as the JSON the real bridge carries, and holds a command's answers back on request.
 */
export function fake_bridge(answers: Record<string, Answer> = {}) {
  const calls: Call[] = [];
  const held: Held[] = [];
  const holding = new Set<string>();
  const rejecting = new Set<string>();
  const table = new Map(Object.entries(answers));
  const answer_to = (cmd: string, args: unknown) => {
    const answer = table.get(cmd);
    return typeof answer === "function" ? answer(args) : (answer ?? null);
  };
  use_bridge({
    invoke(cmd, args) {
      const wire = args === null || args === undefined ? null : JSON.parse(JSON.stringify(args));
      calls.push({ cmd, args: wire });
      if (holding.has(cmd)) {
        return new Promise((resolve, reject) => held.push({ cmd, args: wire, resolve, reject }));
      }
      if (rejecting.has(cmd)) return Promise.reject(new Error(`${cmd} refused`));
      return Promise.resolve(answer_to(cmd, wire));
    },
  });
  const take_held = (cmd: string) => {
    const index = held.findIndex((call) => call.cmd === cmd);
    if (index < 0) throw new Error(`no held ${cmd}`);
    return held.splice(index, 1)[0];
  };
  return {
    calls,
    /** Calls of one command, or every call but the ones named in `except`. */
    of: (cmd: string) => calls.filter((call) => call.cmd === cmd).map((call) => call.args),
    commands: (except: string[] = []) => calls.map((call) => call.cmd).filter((cmd) => !except.includes(cmd)),
    answer(cmd: string, answer: Answer) {
      table.set(cmd, answer);
    },
    hold(cmd: string) {
      holding.add(cmd);
    },
    reject(cmd: string) {
      rejecting.add(cmd);
    },
    held: (cmd: string) => held.filter((call) => call.cmd === cmd),
    /** Answers the oldest held call of the command, with the table's answer when none is given. */
    release(cmd: string, ...answer: [unknown?]) {
      const call = take_held(cmd);
      call.resolve(answer.length ? answer[0] : answer_to(cmd, call.args));
    },
    refuse(cmd: string) {
      take_held(cmd).reject(new Error(`${cmd} refused`));
    },
  };
}

export type FakeBridge = ReturnType<typeof fake_bridge>;

/** Lets every pending promise chain run on to its next real wait; works under fake timers too. */
export async function settle(): Promise<void> {
  for (let round = 0; round < 20; round += 1) await Promise.resolve();
}
