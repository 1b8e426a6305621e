// The settings page in chromium against the built bundle with a fake host; the update check runs on
// the test's clock.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { CATALOGUE, DIAGNOSTICS } from "./fixtures.mjs";
import { finish_animations, host_calls, screenshot_folder, start_harness } from "./harness.mjs";

let harness;
before(async () => {
  harness = await start_harness();
});
after(async () => {
  await harness?.close();
});

const main_window = (config, options) => harness.main_window({ apps: CATALOGUE, ...config }, options);

const values = (page) =>
  page.locator(".settings-section").nth(1).locator(".settings-row").evaluateAll((rows) =>
    rows.slice(0, 4).map((row) => row.lastElementChild.textContent),
  );

describe("settings page", () => {
  test("each opening asks for the diagnostics: Loading... until the first answer, the old values meanwhile after it", async () => {
    const { page } = await main_window({ hold: ["get_system_diagnostics"], answers: { get_system_diagnostics: DIAGNOSTICS } });
    await page.locator(".app-card", { hasText: "Steam" }).click();
    await page.locator(".btn-settings").click();
    assert.equal(await page.locator(".details-drawer").count(), 0, "the settings page closes the drawer");
    assert.equal(await page.locator(".btn-settings").getAttribute("class"), "btn-settings active");
    assert.deepEqual(await values(page), ["Loading...", "Loading...", "Loading...", "Loading..."]);
    await page.evaluate(() => window.__host.release("get_system_diagnostics"));
    await page.locator(".settings-row-value").first().waitFor();
    assert.deepEqual(await values(page), Object.values(DIAGNOSTICS));

    await page.locator("button", { hasText: "Back to Apps" }).click();
    await page.locator(".app-card").first().waitFor();
    assert.equal((await host_calls(page, "get_system_diagnostics")).length, 1, "closing asks nothing");
    await page.locator(".btn-settings").click();
    assert.deepEqual(await values(page), Object.values(DIAGNOSTICS));
    await page.evaluate((answer) => window.__host.release("get_system_diagnostics", answer), { ...DIAGNOSTICS, ramInfo: "" });
    await page.waitForFunction(() => document.querySelectorAll(".settings-row-value").length === 3);
    assert.deepEqual(await values(page), [DIAGNOSTICS.osInfo, DIAGNOSTICS.cpuInfo, "Loading...", DIAGNOSTICS.userInfo]);
  });

  test("a host that cannot answer leaves every row at Loading... and shows no banner", async () => {
    const { page, console_errors } = await main_window({ reject: ["get_system_diagnostics"] });
    await page.locator(".btn-settings").click();
    await page.waitForFunction(() => window.__host.calls.some((c) => c.cmd === "get_system_diagnostics"));
    assert.deepEqual(await values(page), ["Loading...", "Loading...", "Loading...", "Loading..."]);
    await page.locator(".btn-settings").click();
    assert.equal(await page.locator(".main-content > div[style]").count(), 0);
    assert.equal(console_errors.filter((text) => text.includes("get_system_diagnostics")).length, 1);
  });

  test("Check Now shows Checking... for 1,200 ms, disabled, then Up to date! in the accent colour", async () => {
    const { page } = await main_window({}, { clock: true });
    await page.locator(".btn-settings").click();
    const check = page.locator("button", { hasText: "Check Now" });
    await check.click();
    assert.equal(await check.isDisabled(), true);
    assert.equal(await check.locator("xpath=preceding-sibling::span").textContent(), "Checking...");
    await page.clock.runFor(1199);
    assert.equal(await check.locator("xpath=preceding-sibling::span").textContent(), "Checking...");
    await page.clock.runFor(1);
    const status = check.locator("xpath=preceding-sibling::span");
    await page.locator("text=Up to date!").waitFor();
    assert.equal(await status.evaluate((node) => getComputedStyle(node).color), "rgb(96, 205, 255)");
    assert.equal(await check.isDisabled(), false);
    const sent = (await host_calls(page)).map((c) => c.cmd).filter((cmd) => !["calculate_app_size", "get_system_diagnostics"].includes(cmd));
    assert.deepEqual(sent, ["get_installed_apps", "get_all_app_analytics"], "the check sends nothing");
  });

  test("the log folder's failure waits in the red banner of the apps page; a drawer opened meanwhile stays", async () => {
    const { page } = await main_window({ answers: { open_log_folder: { success: false, error: "No file manager is installed." } } });
    await page.evaluate(() => localStorage.setItem("recents_history", "HKLM\\steam"));
    await page.reload();
    await page.locator(".app-card").first().waitFor();
    await page.locator(".btn-settings").click();
    await page.locator("button", { hasText: "📂 Open Log Directory" }).click();
    await page.waitForFunction(() => window.__host.calls.some((c) => c.cmd === "open_log_folder"));
    assert.equal((await host_calls(page, "open_log_folder"))[0].args, null);
    await page.locator(".recent-item").click();
    await page.locator(".details-drawer").waitFor();
    await page.locator("button", { hasText: "Back to Apps" }).click();
    assert.equal(await page.locator(".drawer-app-name").textContent(), "Steam");
    assert.equal(await page.locator('.main-content > div[style*="#ef4444"] > span').textContent(), "No file manager is installed.");
  });

  test("screenshots of the page at the window's first size, top and bottom", async (t) => {
    const folder = await screenshot_folder();
    const { page } = await main_window({ answers: { get_system_diagnostics: DIAGNOSTICS } }, { viewport: { width: 800, height: 600 } });
    await page.locator(".btn-settings").click();
    await page.locator(".settings-row-value").first().waitFor();
    await page.locator("button", { hasText: "Check Now" }).click();
    await page.locator("text=Up to date!").waitFor();
    await page.mouse.move(1, 1);
    await finish_animations(page);
    const status = await page.locator("text=Up to date!").boundingBox();
    assert.ok(status.height < 20, `the status keeps one line: ${status.height} px high`);
    await page.screenshot({ path: join(folder, "settings-800x600.png") });
    // The page scrolls within the window, down to its last row.
    const container = page.locator(".settings-container");
    await container.evaluate((node) => (node.scrollTop = node.scrollHeight));
    const last = await page.locator("button", { hasText: "📂 Open Log Directory" }).boundingBox();
    assert.ok(last.y + last.height <= 600, `the last button ends at ${last.y + last.height}`);
    await page.screenshot({ path: join(folder, "settings-scrolled-800x600.png") });
    t.diagnostic(folder);
  });
});
