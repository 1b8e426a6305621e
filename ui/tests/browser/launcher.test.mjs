// The launcher view ("?view=launcher") in chromium against the built bundle with a fake host, driven
// by the keyboard and the pointer as a user would.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { CATALOGUE, record } from "./fixtures.mjs";
import { finish_animations, host_calls, screenshot_folder, start_harness } from "./harness.mjs";

const LAUNCHER_WINDOW = { width: 600, height: 380 };

let harness;
before(async () => {
  harness = await start_harness();
});
after(async () => {
  await harness?.close();
});

async function launcher(config = {}, viewport = LAUNCHER_WINDOW) {
  const opened = await harness.open({ apps: CATALOGUE, answers: { launch_app: { success: true } }, ...config }, viewport, {
    query: "?view=launcher",
  });
  await opened.page.locator(".launcher-item, .launcher-empty").first().waitFor();
  return opened;
}

const names = (page) => page.locator(".launcher-item-name").allTextContents();
const active = (page) => page.locator(".launcher-item.active .launcher-item-name").textContent();
/** Commands after the page's one load, without their arguments. */
const sent = async (page) => (await host_calls(page)).slice(1).map((call) => call.cmd);
const settled = (page) => page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 30)));

describe("launcher view", () => {
  test("three letters and Enter launch the first match, hide the window and clear the box", async () => {
    const { page } = await launcher();
    assert.equal(await page.evaluate(() => document.activeElement?.className), "launcher-input", "the box has the focus");
    assert.deepEqual(await names(page), ["7-Zip", "Alpha Notes", "Blank Folder App", "Google Chrome", "NVIDIA Graphics Driver"]);
    await page.keyboard.type("ste");
    assert.deepEqual(await names(page), ["Steam"]);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.__host.calls.some((c) => c.cmd === "hide_launcher"));
    assert.deepEqual((await host_calls(page)).slice(1), [
      { cmd: "launch_app", args: { appKey: "HKLM\\steam", installLocation: "/opt/steam", appName: "Steam" } },
      { cmd: "hide_launcher", args: null },
    ]);
    await page.waitForFunction(() => document.querySelector(".launcher-input").value === "");
    assert.deepEqual((await names(page))[0], "Steam", "the launched application heads the empty query");
    assert.equal(await page.evaluate(() => localStorage.getItem("recents_history")), "HKLM\\steam");
  });

  test("the key table: arrows wrap, Shift+Enter, Ctrl+Q, Ctrl+Shift+Q, Ctrl+Delete and Ctrl+Backspace", async () => {
    const { page } = await launcher();
    await page.keyboard.press("ArrowUp");
    assert.equal(await active(page), "NVIDIA Graphics Driver");
    await page.keyboard.press("ArrowDown");
    assert.equal(await active(page), "7-Zip");
    const cases = [
      { keys: "Shift+Enter", cmd: "open_app_folder", args: { installLocation: "/opt/alpha" } },
      { keys: "Control+KeyQ", cmd: "quit_app", args: { appKey: "HKLM\\alpha", installLocation: "/opt/alpha", appName: "Alpha Notes" } },
      { keys: "Control+Shift+KeyQ", cmd: "force_quit_app", args: { appKey: "HKLM\\alpha", installLocation: "/opt/alpha", appName: "Alpha Notes" } },
      { keys: "Control+Delete", cmd: "uninstall_app", args: { uninstallString: "", appName: "Alpha Notes", publisher: "acme" } },
      { keys: "Control+Backspace", cmd: "uninstall_app", args: { uninstallString: "", appName: "Alpha Notes", publisher: "acme" } },
    ];
    for (const { keys, cmd, args } of cases) {
      await page.evaluate(() => window.__host.calls.splice(1));
      await page.keyboard.press("ArrowDown");
      assert.equal(await active(page), "Alpha Notes", keys);
      await page.keyboard.press(keys);
      await page.waitForFunction(() => window.__host.calls.some((c) => c.cmd === "hide_launcher"));
      assert.deepEqual((await host_calls(page)).slice(1), [{ cmd, args }, { cmd: "hide_launcher", args: null }], keys);
      assert.equal(await active(page), "7-Zip", `${keys}: back to the first row`);
    }
    assert.equal(await page.evaluate(() => localStorage.getItem("recents_history")), null, "only a launch is recent");
    assert.equal(await page.locator(".modal-overlay").count(), 0);
  });

  test("Escape hides and keeps the query; with no match only Escape does anything", async () => {
    const { page } = await launcher();
    await page.keyboard.type("zzz");
    assert.equal(await page.locator(".launcher-empty").textContent(), "No executable apps found.");
    for (const keys of ["ArrowDown", "Enter", "Shift+Enter", "Control+KeyQ", "Control+Delete"]) await page.keyboard.press(keys);
    await settled(page);
    assert.deepEqual(await sent(page), []);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => window.__host.calls.some((c) => c.cmd === "hide_launcher"));
    assert.deepEqual(await sent(page), ["hide_launcher"]);
    assert.equal(await page.locator(".launcher-input").inputValue(), "zzz");
  });

  test("a version or an unlaunchable record never matches; a synonym does", async () => {
    const { page } = await launcher();
    const cases = [
      { query: "23.01", names: [] },
      { query: "readme", names: [] },
      { query: "java", names: ["PyCharm Community"] },
      { query: "GOOGLE", names: ["Google Chrome"] },
    ];
    for (const { query, names: expected } of cases) {
      await page.locator(".launcher-input").fill(query);
      assert.deepEqual(await names(page), expected, query);
    }
  });

  test("the pointer highlights a row, a click launches it, a bar button runs only itself", async () => {
    const { page } = await launcher();
    const row = page.locator(".launcher-item").nth(3);
    await row.hover();
    assert.equal(await active(page), "Google Chrome");
    await row.locator('button[title="Open Folder [Shift+Enter]"]').click();
    await page.waitForFunction(() => window.__host.calls.some((c) => c.cmd === "hide_launcher"));
    assert.deepEqual(await sent(page), ["open_app_folder", "hide_launcher"]);
    await page.locator(".launcher-item").nth(1).locator(".launcher-item-name").click();
    await page.waitForFunction(() => window.__host.calls.filter((c) => c.cmd === "hide_launcher").length === 2);
    assert.deepEqual((await host_calls(page, "launch_app")).map((c) => c.args.appKey), ["HKLM\\alpha"]);
  });

  test("the box keeps the keys: a press beside it leaves them there; Enter on a bar button reached by Tab runs it once", async () => {
    const { page } = await launcher();
    const focused = () => page.evaluate(() => document.activeElement?.className);
    await page.keyboard.type("zzz");
    await page.locator(".launcher-empty").click();
    assert.equal(await focused(), "launcher-input", "a press on the empty list");
    await page.keyboard.press("Control+A");
    await page.keyboard.type("ste");
    for (const { tabs, button, cmd } of [
      { tabs: 1, button: "🚀 Launch", cmd: "launch_app" },
      { tabs: 2, button: "📂 Folder", cmd: "open_app_folder" },
    ]) {
      await page.evaluate(() => window.__host.calls.splice(1));
      for (let tab = 0; tab < tabs; tab++) await page.keyboard.press("Tab");
      assert.equal(await page.evaluate(() => document.activeElement?.textContent), button);
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => window.__host.calls.some((c) => c.cmd === "hide_launcher"));
      await settled(page);
      assert.deepEqual(await sent(page), [cmd, "hide_launcher"], button);
      assert.equal(await focused(), "launcher-input", `${button}: the box has the keys again`);
    }
  });

  test("a failed or refused command changes nothing but the recent list and the box", async () => {
    const { page, console_errors } = await launcher({ reject: ["launch_app", "hide_launcher"] });
    await page.evaluate(() => localStorage.setItem("recents_history", "HKLM\\chrome"));
    await page.reload();
    await page.locator(".launcher-item").first().waitFor();
    assert.equal(await active(page), "Google Chrome");
    await page.keyboard.type("zip");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelector(".launcher-input").value === "");
    assert.deepEqual((await names(page)).slice(0, 2), ["7-Zip", "Google Chrome"]);
    assert.ok(!console_errors.some((text) => text.startsWith("uncaught")), console_errors.join("\n"));
  });

  test("the page loads the catalogue once and asks for nothing else", async () => {
    const { page } = await launcher({ apps: [...CATALOGUE, record("HKLM\\zz", "Zz Tool")] });
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 2000)));
    assert.deepEqual((await host_calls(page)).map((call) => call.cmd), ["get_installed_apps"]);
  });

  test("screenshots at the launcher's own size and at 800 × 600", async (t) => {
    const folder = await screenshot_folder();
    const apps = CATALOGUE.map((app) => (app.key === "HKLM\\steam" ? { ...app, name: "Steam Client Bootstrapper With A Long Name" } : app));
    for (const viewport of [LAUNCHER_WINDOW, { width: 800, height: 600 }]) {
      const { page } = await launcher({ apps }, viewport);
      await page.keyboard.type("st");
      await page.mouse.move(1, 1);
      await finish_animations(page);
      // The active row's bar keeps its buttons on one line; a long name gives way with an ellipsis.
      const bar = await page.locator(".launcher-actions-bar").boundingBox();
      const row = await page.locator(".launcher-item.active").boundingBox();
      assert.ok(bar.x + bar.width <= row.x + row.width && bar.height < 40, JSON.stringify({ bar, row }));
      await page.screenshot({ path: join(folder, `launcher-${viewport.width}x${viewport.height}.png`) });
      await page.context().close();
    }
    t.diagnostic(folder);
  });
});
