// The details drawer, its selection poll, its actions and the leftovers dialog, in chromium against
// the built bundle with a fake host; the page's timers run on the test's clock where the poll waits.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { DETAILED_CATALOGUE } from "./fixtures.mjs";
import { finish_animations, host_calls, screenshot_folder, start_harness } from "./harness.mjs";

const BACKEND_FAILURE =
  "Vantrel backend call failed. Please ensure the backend is running the latest build and console logs for errors.";
const STEAM_ARGS = {
  appKey: "HKLM\\steam",
  installLocation: "C:\\Program Files (x86)\\Steam",
  displayIcon: "C:\\Program Files (x86)\\Steam\\steam.exe",
  appName: "Steam",
};

let harness;
before(async () => {
  harness = await start_harness();
});
after(async () => {
  await harness?.close();
});

const main_window = (config, options) => harness.main_window({ apps: DETAILED_CATALOGUE, ...config }, options);

const select = (page, name) => page.locator(".app-card", { hasText: name }).click();
const pill = (page) => page.locator(".drawer-hero > span").last().textContent();
const RED = "#ef4444";
const GREEN = "#34c759";
const banner_locator = (page, colour) => page.locator(`.main-content > div[style*="color: ${colour};"] > span`);
/** The banner's text once it is shown. */
const banner = (page, colour) => banner_locator(page, colour).textContent();
/** Whether the banner is shown right now. */
const has_banner = async (page, colour) => (await banner_locator(page, colour).count()) > 0;
const button = (page, text) => page.locator(".details-drawer button", { hasText: text });
const set_answer = (page, cmd, answer) => page.evaluate(([c, a]) => window.__host.answer(c, a), [cmd, answer]);

describe("details drawer", () => {
  test("a card opens the drawer; the poll checks at once and then every 1,500 ms until the drawer closes", async () => {
    const { page } = await main_window({ answers: { is_app_running: false } }, { clock: true });
    await select(page, "Steam");
    await page.locator(".details-drawer").waitFor();
    assert.equal(await page.locator(".drawer-app-name").textContent(), "Steam");
    assert.equal(await page.locator(".drawer-app-pub").textContent(), "Valve");
    const rows = await page.locator(".meta-item").evaluateAll((items) =>
      items.map((item) => [item.querySelector(".meta-label").textContent, item.querySelector(".meta-value").textContent]),
    );
    assert.deepEqual(rows, [
      ["Version", "2.10.91.91"],
      ["Installation Date", "2024-01-15"],
      ["Installation Folder", "C:\\Program Files (x86)\\Steam"],
      ["Registry Key", "HKLM\\steam"],
      ["Uninstall Command", '"C:\\Program Files (x86)\\Steam\\uninstall.exe"'],
    ]);
    const choices = await page.locator(".details-drawer button", { hasText: /^Launch$/ }).count();
    assert.equal(choices, 2);

    await page.waitForFunction(() => window.__host.calls.some((c) => c.cmd === "get_all_app_analytics" && window.__host.calls.indexOf(c) > 2));
    assert.deepEqual((await host_calls(page, "is_app_running")).map((c) => c.args), [STEAM_ARGS]);
    assert.equal(await pill(page), "Stopped");
    assert.equal(await button(page, "Quit").count(), 0);

    await set_answer(page, "is_app_running", true);
    await page.clock.runFor(1499);
    assert.equal((await host_calls(page, "is_app_running")).length, 1);
    await page.clock.runFor(1);
    await page.locator(".drawer-hero", { hasText: "Running" }).waitFor();
    assert.equal(await button(page, "🛑 Quit").count(), 1);
    assert.equal((await host_calls(page, "is_app_running")).length, 2);

    // Another card restarts the poll for its own application at once.
    await select(page, "Google Chrome");
    await page.waitForFunction(() => window.__host.calls.filter((c) => c.cmd === "is_app_running").length === 3);
    assert.equal((await host_calls(page, "is_app_running"))[2].args.appKey, "HKLM\\chrome");

    await page.locator(".details-drawer .btn-close").click();
    assert.equal(await page.locator(".details-drawer").count(), 0);
    assert.equal(await page.locator(".app-card.selected").count(), 0);
    await page.clock.runFor(10_000);
    assert.equal((await host_calls(page, "is_app_running")).length, 3);
  });

  test("a poll answer that arrives after the selection changed is dropped", async () => {
    const { page } = await main_window({ hold: ["is_app_running"] });
    await select(page, "Steam");
    await select(page, "Google Chrome");
    await page.waitForFunction(() => window.__host.held().length === 2);
    await page.evaluate(() => window.__host.release("is_app_running", true));
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
    assert.equal(await pill(page), "Stopped");
    assert.equal((await host_calls(page, "get_all_app_analytics")).length, 1, "only the catalogue load asked");
    await page.evaluate(() => window.__host.release("is_app_running", true));
    await page.locator(".drawer-hero", { hasText: "Running" }).waitFor();
  });

  test("launch, quit and force quit: the pill, the banners, the log lines and the recent list", async () => {
    // On the test's clock: the poll, whose answer is "not running", would otherwise take the pill and
    // the Quit buttons away from a test slower than its interval.
    const { page } = await main_window({ answers: { is_app_running: false, launch_app: { success: true, error: null } } }, { clock: true });
    await select(page, "Steam");
    await button(page, "🚀 Launch App").click();
    await page.locator(".drawer-hero", { hasText: "Running" }).waitFor();
    assert.deepEqual(await page.locator(".recent-name").allTextContents(), ["Steam"]);
    assert.deepEqual((await host_calls(page, "launch_app")).map((c) => c.args), [STEAM_ARGS]);

    await set_answer(page, "quit_app", { success: false, error: null });
    await button(page, "🛑 Quit").click();
    assert.equal(await banner(page, RED), "Unknown backend error");
    assert.deepEqual((await host_calls(page, "write_log")).map((c) => c.args), [
      { level: "ERROR", location: "run_quit", message: "Failed to quit Steam: Unknown backend error" },
    ]);

    await page.evaluate(() => window.__host.reject("force_quit_app"));
    await button(page, "⚡ Force Quit").click();
    assert.equal(await banner(page, RED), `Failed to force quit application: ${BACKEND_FAILURE}`);
    assert.equal(await pill(page), "Running");

    await set_answer(page, "quit_app", { success: true });
    await button(page, "🛑 Quit").click();
    await page.locator(".drawer-hero", { hasText: "Stopped" }).waitFor();
    assert.equal(await has_banner(page, RED), false);

    // A chosen executable goes with its path; a failure without a text shows nothing.
    await set_answer(page, "launch_app", { success: false });
    await page.locator(".details-drawer button", { hasText: /^Launch$/ }).nth(1).click();
    await page.waitForFunction(() => window.__host.calls.filter((c) => c.cmd === "launch_app").length === 2);
    assert.deepEqual((await host_calls(page, "launch_app"))[1].args, { ...STEAM_ARGS, exePath: "C:\\Program Files (x86)\\Steam\\steamcmd.exe" });
    await page.clock.runFor(50);
    assert.equal(await has_banner(page, RED), false);
    assert.deepEqual((await host_calls(page, "write_log")).map((c) => c.args.location), ["run_quit", "run_force_quit"]);
  });

  test("open folder: a failure shows the red banner, a success clears both and counts as recent", async () => {
    const { page } = await main_window({ answers: { open_app_folder: { success: false } } });
    await select(page, "Steam");
    await button(page, "📂 Open Folder").click();
    assert.equal(await banner(page, RED), "Unknown folder error");
    assert.equal((await host_calls(page, "write_log"))[0].args.message,
      "Failed to open folder 'C:\\Program Files (x86)\\Steam' for app 'Steam': Unknown folder error");
    await set_answer(page, "open_app_folder", { success: true });
    await button(page, "📂 Open Folder").click();
    await page.locator(".recent-item").waitFor();
    assert.equal(await has_banner(page, RED), false);
    assert.deepEqual((await host_calls(page, "open_app_folder")).map((c) => c.args), [
      { installLocation: "C:\\Program Files (x86)\\Steam" },
      { installLocation: "C:\\Program Files (x86)\\Steam" },
    ]);
  });

  test("uninstall: every drawer is locked until the host answers, then the dialog, the clean-up and a reload", async () => {
    const leftovers = ["C:\\Users\\alice\\AppData\\Local\\Steam", "C:\\Users\\alice\\AppData\\Roaming\\Steam"];
    const { page } = await main_window({
      hold: ["uninstall_app"],
      answers: { is_app_running: true, uninstall_app: leftovers, delete_leftovers: { success: true, error: null } },
    });
    await select(page, "Steam");
    await button(page, "🛑 Quit").waitFor();
    await button(page, "🗑️ Uninstall").dblclick();
    await button(page, "⏳...").waitFor();
    const states = () =>
      page.locator(".details-drawer button:not(.btn-close)").evaluateAll((buttons) => buttons.map((b) => [b.textContent, b.disabled]));
    assert.deepEqual(await states(), [
      ["🚀 Launch App", true], ["🛑 Quit", true], ["⚡ Force Quit", true], ["📂 Open Folder", true], ["⏳...", true],
      ["Launch", false], ["Launch", false],
    ]);
    await select(page, "Google Chrome");
    await page.locator(".drawer-app-name", { hasText: "Google Chrome" }).waitFor();
    assert.deepEqual((await states()).filter(([text]) => text.includes("Uninstall")), [["🗑️ Uninstall", true]]);
    assert.equal((await host_calls(page, "uninstall_app")).length, 1, "a double click sends one uninstall");
    assert.deepEqual((await host_calls(page, "uninstall_app"))[0].args, {
      uninstallString: '"C:\\Program Files (x86)\\Steam\\uninstall.exe"',
      appName: "Steam",
      publisher: "Valve",
    });

    await page.evaluate(() => window.__host.hold("get_installed_apps"));
    await page.evaluate(() => window.__host.release("uninstall_app"));
    await page.locator(".modal-overlay").waitFor();
    assert.equal(await page.locator(".details-drawer").count(), 0, "the drawer closes, whichever app it showed");
    assert.equal(await page.locator(".loading-spinner").count(), 1, "the reload runs under the dialog");
    assert.match(await page.locator(".modal-body p").first().textContent(), /^The uninstaller for 'Steam' finished/);
    assert.deepEqual(await page.locator(".leftover-item").allTextContents(), leftovers);
    assert.equal(await has_banner(page, GREEN), false);

    await page.locator(".modal-footer button", { hasText: "Clean Up Leftovers" }).click();
    await page.locator(".modal-overlay").waitFor({ state: "detached" });
    assert.deepEqual((await host_calls(page, "delete_leftovers")).map((c) => c.args), [{ paths: leftovers }]);
    await page.evaluate(() => window.__host.release("get_installed_apps"));
    assert.equal(await banner(page, GREEN), "Leftovers cleaned successfully!");
    await page.locator(".app-card").first().waitFor();
  });

  test("uninstall without leftovers: the green banner; a rejected one: the red banner and the drawer stays", async () => {
    const { page } = await main_window({ answers: { uninstall_app: [] } });
    await select(page, "Steam");
    await button(page, "🗑️ Uninstall").click();
    assert.equal(await banner(page, GREEN), "Uninstallation completed successfully.");
    assert.equal(await page.locator(".details-drawer").count(), 0);
    assert.equal(await page.locator(".modal-overlay").count(), 0);

    await page.evaluate(() => window.__host.reject("uninstall_app"));
    await page.locator(".app-card").first().waitFor();
    await select(page, "Steam");
    await button(page, "🗑️ Uninstall").click();
    assert.equal(await banner(page, RED), `Uninstallation failed: ${BACKEND_FAILURE}`);
    assert.equal(await has_banner(page, GREEN), false, "the click cleared the green banner");
    assert.equal(await page.locator(".drawer-app-name").textContent(), "Steam");
    assert.equal(await button(page, "🗑️ Uninstall").isDisabled(), false);
    assert.equal((await host_calls(page, "get_installed_apps")).length, 2, "only the successful uninstall reloaded");
  });

  test("the leftovers dialog: Cancel and ✕ send nothing; a refused clean-up shows the host's text", async () => {
    const { page } = await main_window({
      answers: { uninstall_app: ["C:\\Users\\alice\\AppData\\Local\\Steam"], delete_leftovers: { success: false, error: "Path is not in a safe directory: C:\\x" } },
    });
    for (const close of [".modal-footer button >> text=Cancel", ".modal-header .btn-close"]) {
      await select(page, "Steam");
      await button(page, "🗑️ Uninstall").click();
      await page.locator(".modal-overlay").waitFor();
      await page.locator(close).click();
      await page.locator(".modal-overlay").waitFor({ state: "detached" });
      await page.locator(".app-card").first().waitFor();
    }
    assert.equal((await host_calls(page, "delete_leftovers")).length, 0);
    await select(page, "Steam");
    await button(page, "🗑️ Uninstall").click();
    await page.locator(".modal-footer button", { hasText: "Clean Up Leftovers" }).click();
    await page.locator(".modal-overlay").waitFor({ state: "detached" });
    assert.equal(await banner(page, RED), "Path is not in a safe directory: C:\\x");
  });

  test("screenshots of the drawer and the dialog at the window's first size", async (t) => {
    const folder = await screenshot_folder();
    const { page } = await main_window(
      { sizes: { "HKLM\\steam": 734003200 }, answers: { is_app_running: true, uninstall_app: [
        "C:\\Users\\alice\\AppData\\Local\\Steam",
        "C:\\Users\\alice\\AppData\\Roaming\\Steam",
        "C:\\Users\\alice\\Documents\\My Games\\Steam Cloud Saves Backup Folder With A Long Name",
      ] } },
      { viewport: { width: 800, height: 600 } },
    );
    await page.locator(".app-card .size-badge").first().waitFor();
    await select(page, "Steam");
    await page.locator(".drawer-hero", { hasText: "Running" }).waitFor();
    await page.mouse.move(1, 1);
    await finish_animations(page);
    // The centre column is narrower than the header: the titles end in an ellipsis above Refresh.
    const [title, refresh] = await Promise.all([page.locator(".header-title-section").boundingBox(), page.locator(".btn-refresh").boundingBox()]);
    assert.ok(refresh.y >= title.y + title.height, `Refresh at ${refresh.y}, titles end at ${title.y + title.height}`);
    const drawer = await page.locator(".details-drawer").boundingBox();
    assert.deepEqual([drawer.x, drawer.width, drawer.height], [450, 350, 600]);
    await page.screenshot({ path: join(folder, "drawer-800x600.png") });
    await page.locator(".details-drawer").evaluate((node) => (node.scrollTop = node.scrollHeight));
    await page.screenshot({ path: join(folder, "drawer-scrolled-800x600.png") });

    await button(page, "🗑️ Uninstall").click();
    await page.locator(".modal-overlay").waitFor();
    await finish_animations(page);
    const dialog = await page.locator(".modal-content").boundingBox();
    assert.deepEqual([dialog.width, dialog.x], [520, 140]);
    await page.screenshot({ path: join(folder, "leftovers-800x600.png") });
    t.diagnostic(folder);
  });
});
