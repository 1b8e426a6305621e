/** The host's call operation: a command name and its argument object (or null) in, the JSON answer out. */
export type Bridge = { invoke(cmd: string, args: unknown): Promise<unknown> };

/** Short label that starts the client's console entries and its backend-failure text. */
export const BRIDGE_LABEL = "Vantrel";

declare global {
  interface Window {
    vantrel?: Bridge;
  }
}

/** The bridge object that the host injects into every window at document start. */
export function default_bridge(): Bridge {
  return {
    invoke(cmd, args) {
      const host = typeof window === "undefined" ? undefined : window.vantrel;
      if (!host || typeof host.invoke !== "function") {
        return Promise.reject(new Error("the host bridge window.vantrel is not present"));
      }
      return host.invoke(cmd, args);
    },
  };
}

let injected: Bridge | null = null;

/** Replaces the host's bridge (tests pass a fake); null goes back to the host's. */
export function use_bridge(bridge: Bridge | null): void {
  injected = bridge;
}

export function current_bridge(): Bridge {
  return injected ?? default_bridge();
}
