import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sleep_ms } from "./sleep";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("sleep_ms", () => {
  it("wakes after the given time, not before", async () => {
    let woke = false;
    void sleep_ms(1500).then(() => (woke = true));
    await vi.advanceTimersByTimeAsync(1499);
    expect(woke).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(woke).toBe(true);
  });

  it("an abort wakes it at once and leaves no timer; an aborted signal never waits", async () => {
    const controller = new AbortController();
    let woke = false;
    void sleep_ms(1500, controller.signal).then(() => (woke = true));
    controller.abort();
    await Promise.resolve();
    expect([woke, vi.getTimerCount()]).toEqual([true, 0]);
    await sleep_ms(1500, controller.signal);
    expect(vi.getTimerCount()).toBe(0);
  });
});
