import { createRoot } from "solid-js";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { use_bridge } from "../../services/bridge";
import { BACKEND_FAILURE_TEXT } from "../../services/commands";
import { fake_bridge, settle, type FakeBridge } from "../../services/test_bridge";
import { create_notices_store, type NoticesStore } from "../stores/notices";
import { create_uninstall_store, type UninstallStore } from "../stores/uninstall";
import { clean_leftovers } from "./leftovers_actions";

const PATHS = ["C:\\Users\\a\\AppData\\Local\\Steam", "C:\\Users\\a\\AppData\\Roaming\\Steam"];

let host: FakeBridge;
let notices: NoticesStore;
let uninstall: UninstallStore;

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  host = fake_bridge();
  createRoot(() => {
    notices = create_notices_store();
    uninstall = create_uninstall_store();
  });
  uninstall.set_leftovers({ app_name: "Steam", paths: PATHS });
  notices.set_error_message("old error");
  notices.set_success_message("old success");
});
afterEach(() => {
  use_bridge(null);
  vi.restoreAllMocks();
});

describe("clean_leftovers", () => {
  it.each([
    { name: "success", answer: { success: true, error: null }, error: undefined, success: "Leftovers cleaned successfully!" },
    {
      name: "some paths refused, others deleted: the host says success",
      answer: { success: true, error: "Path is not in a safe directory: C:\\x" },
      error: undefined,
      success: "Leftovers cleaned successfully!",
    },
    { name: "failure with a text, shown unchanged", answer: { success: false, error: "Failed to delete directory x: denied" }, error: "Failed to delete directory x: denied", success: undefined },
    { name: "failure without a text", answer: { success: false }, error: undefined, success: undefined },
    { name: "rejected", answer: null, error: `Failed to clean leftovers: ${BACKEND_FAILURE_TEXT}`, success: undefined },
    { name: "wrong shape", answer: [], error: "Failed to clean leftovers: invalid type: sequence, expected struct CommandResult", success: undefined },
  ])("$name: banners set and the dialog closed", async ({ answer, error, success }) => {
    host.answer("delete_leftovers", answer);
    await clean_leftovers(PATHS, { notices, uninstall });
    expect(host.calls).toEqual([{ cmd: "delete_leftovers", args: { paths: PATHS } }]);
    expect([notices.error_message(), notices.success_message(), uninstall.leftovers()]).toEqual([error, success, undefined]);
  });

  it("the dialog stays open while the host works; a second click sends the list again", async () => {
    host.hold("delete_leftovers");
    const first = clean_leftovers(PATHS, { notices, uninstall });
    const second = clean_leftovers(PATHS, { notices, uninstall });
    await settle();
    expect(uninstall.leftovers()).toBeDefined();
    expect(host.held("delete_leftovers")).toHaveLength(2);
    host.release("delete_leftovers", { success: true });
    host.release("delete_leftovers", { success: true });
    await Promise.all([first, second]);
    expect([notices.success_message(), uninstall.leftovers()]).toEqual(["Leftovers cleaned successfully!", undefined]);
  });
});
