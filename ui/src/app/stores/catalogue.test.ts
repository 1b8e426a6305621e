import { createComputed, createRoot } from "solid-js";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { AppAnalytics, InstalledApp } from "../../services/records";
import { app } from "../logic/test_apps";
import { create_catalogue_store, SIZE_LANDING_MS, type CatalogueClient, type CatalogueStore } from "./catalogue";

type Pending = { key: string; folder: string; answer: (size: unknown) => void };

/** A client whose size requests wait until the test answers them. */
function held_client(apps: InstalledApp[] | (() => Promise<InstalledApp[]>)) {
  const pending: Pending[] = [];
  const client: CatalogueClient = {
    get_installed_apps: typeof apps === "function" ? apps : async () => apps,
    get_all_app_analytics: async () => new Map<string, AppAnalytics>([["a", { launch_count: 1, total_playtime_secs: 2 }]]),
    calculate_app_size: (key, folder) =>
      new Promise((resolve) => pending.push({ key, folder, answer: (size) => resolve(size as number | undefined) })),
  };
  return { client, pending };
}

let dispose: (() => void) | undefined;
afterEach(() => dispose?.());

function main_state(client: CatalogueClient): CatalogueStore {
  return createRoot((d) => {
    dispose = d;
    return create_catalogue_store(client);
  });
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const sizes = (state: CatalogueStore) => state.installed_apps().map((a) => [a.key, a.disk_size]);

describe("load_apps", () => {
  it("fills the catalogue and the usage map, ends loading, then asks for sizes", async () => {
    const { client, pending } = held_client([app({ name: "a", install_location: "/a" })]);
    const state = main_state(client);
    expect(state.loading()).toBe(true);
    await state.load_apps();
    expect(state.loading()).toBe(false);
    expect(state.installed_apps().map((a) => a.key)).toEqual(["a"]);
    expect(state.analytics().get("a")?.launch_count).toBe(1);
    expect(pending.map((p) => [p.key, p.folder])).toEqual([["a", "/a"]]);
  });

  it("a client that throws leaves an empty catalogue and no spinner", async () => {
    const state = main_state({
      get_installed_apps: () => Promise.reject(new Error("gone")),
      get_all_app_analytics: () => {
        throw new Error("gone");
      },
      calculate_app_size: async () => undefined,
    });
    await state.load_apps();
    expect(state.loading()).toBe(false);
    expect(state.installed_apps()).toEqual([]);
    expect(state.analytics().size).toBe(0);
  });

  it("reload shows the spinner at once and keeps an earlier size task running", async () => {
    let answer: (apps: InstalledApp[]) => void = () => {};
    const first = [app({ name: "a", install_location: "/a" }), app({ name: "b", install_location: "/b" })];
    let calls = 0;
    const { client, pending } = held_client(() => {
      calls += 1;
      return calls === 1 ? Promise.resolve(first) : new Promise((resolve) => (answer = resolve));
    });
    const state = main_state(client);
    await state.load_apps();
    const reload = state.reload_apps();
    expect(state.loading()).toBe(true);
    // The old task's answer lands in the list that is current when it arrives.
    answer([app({ name: "b", install_location: "/b" }), app({ name: "c" })]);
    await reload;
    pending[0].answer(10);
    await flush();
    pending.find((p) => p.key === "b")!.answer(20);
    await flush();
    expect(sizes(state)).toEqual([["b", 20], ["c", undefined]]);
    expect(state.loading()).toBe(false);
  });
});

describe("size_task", () => {
  it("asks for one usable folder at a time, in list order, untrimmed", async () => {
    const apps = [
      app({ name: "a", install_location: " /a " }),
      app({ name: "none" }),
      app({ name: "empty", install_location: "" }),
      app({ name: "blank", install_location: " \t\u3000\u2028" }),
      app({ name: "b", install_location: "/b" }),
    ];
    const { client, pending } = held_client(apps);
    const state = main_state(client);
    await state.load_apps();
    expect(pending.map((p) => p.folder)).toEqual([" /a "]);
    pending[0].answer(1);
    await flush();
    expect(pending.map((p) => p.folder)).toEqual([" /a ", "/b"]);
  });

  it.each([
    { answer: 4096, size: 4096 },
    { answer: 0, size: 0 },
    { answer: undefined, size: undefined },
    { answer: null, size: undefined },
    { answer: "12", size: undefined },
    { answer: -1, size: undefined },
    { answer: 1.5, size: undefined },
    { answer: Number.NaN, size: undefined },
    { answer: 2 ** 53, size: undefined },
  ])("an answer of $answer gives the size $size and the task goes on", async ({ answer, size }) => {
    const { client, pending } = held_client([app({ name: "a", install_location: "/a" }), app({ name: "b", install_location: "/b" })]);
    const state = main_state(client);
    await state.load_apps();
    pending[0].answer(answer);
    await flush();
    expect(sizes(state)).toEqual([["a", size], ["b", undefined]]);
    expect(pending).toHaveLength(2);
  });

  it("quick answers land together, one list change per interval at most, the last ones when the task ends", async () => {
    vi.useFakeTimers();
    try {
      const names = ["a", "b", "c", "d"];
      const { client, pending } = held_client(names.map((name) => app({ name, install_location: `/${name}` })));
      const state = main_state(client);
      await state.load_apps();
      let changes = 0;
      createRoot(() => createComputed(() => (state.installed_apps(), (changes += 1))));
      const answer = async (index: number, size: number) => {
        pending[index].answer(size);
        await vi.advanceTimersByTimeAsync(1);
      };
      const shown = () => sizes(state).map(([, size]) => size);

      await answer(0, 1);
      expect([shown(), changes]).toEqual([[1, undefined, undefined, undefined], 2]);
      await answer(1, 2);
      await answer(2, 3);
      await vi.advanceTimersByTimeAsync(SIZE_LANDING_MS - 4);
      expect([shown(), changes]).toEqual([[1, undefined, undefined, undefined], 2]);
      await vi.advanceTimersByTimeAsync(2);
      expect([shown(), changes]).toEqual([[1, 2, 3, undefined], 3]);
      await answer(3, 4);
      expect([shown(), changes]).toEqual([[1, 2, 3, 4], 4]);
    } finally {
      vi.useRealTimers();
    }
  });

  it("writes a copy and leaves the loaded records untouched; an unknown key writes nothing", async () => {
    const loaded = [app({ name: "a", install_location: "/a" })];
    const { client, pending } = held_client(loaded);
    const state = main_state(client);
    await state.load_apps();
    pending[0].answer(7);
    await flush();
    expect(loaded[0].disk_size).toBeUndefined();
    expect(state.installed_apps()[0].disk_size).toBe(7);

    const before = state.installed_apps();
    void state.size_task([app({ name: "gone", install_location: "/gone" })]);
    pending[1].answer(9);
    await flush();
    expect(state.installed_apps()).toBe(before);
  });
});
