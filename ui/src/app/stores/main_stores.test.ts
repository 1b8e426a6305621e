import { afterEach, describe, expect, it } from "vitest";
import { app } from "../logic/test_apps";
import { loaded_stores } from "../test_state";

let dispose: (() => void) | undefined;
afterEach(() => dispose?.());

function stores(apps = [app({ name: "a" })]) {
  const setup = loaded_stores(apps);
  dispose = setup.dispose;
  return setup;
}

describe("derived lists and settings", () => {
  it("the filters start ticked and the derived lists follow every input", async () => {
    const apps = [
      app({ name: "Steam", install_location: "/s" }),
      app({ name: "Tool", can_execute: false }),
      app({ name: "NVIDIA Driver" }),
    ];
    const { stores: { filters }, ready } = stores(apps);
    await ready;
    expect(filters.filtered_apps().map((a) => a.name)).toEqual(["Steam"]);
    filters.set_launchable_only(false);
    filters.set_hide_system(false);
    filters.set_group_by("none");
    expect(filters.grouped_apps()).toEqual([{ title: "", apps: filters.filtered_apps() }]);
    expect(filters.filtered_apps()).toHaveLength(3);
    filters.set_search_query("gamer");
    expect(filters.filtered_apps().map((a) => a.name)).toEqual(["Steam"]);
  });

  it("Settings closes the drawer, and a second press brings the apps page back with nothing selected", () => {
    const { selection, settings } = stores().stores;
    selection.select_app(app({ name: "a" }));
    settings.toggle_settings();
    expect([settings.show_settings(), selection.selected_app()]).toEqual([true, undefined]);
    settings.toggle_settings();
    expect([settings.show_settings(), selection.selected_app()]).toEqual([false, undefined]);
  });

  it("selecting writes a fresh copy each time", () => {
    const { selection } = stores().stores;
    const record = app({ name: "a" });
    selection.select_app(record);
    const first = selection.selected_app();
    selection.select_app(record);
    expect(first).not.toBe(record);
    expect(selection.selected_app()).not.toBe(first);
    expect(selection.selected_app()).toEqual(record);
  });
});
