// The main window in chromium against the built bundle, with a fake host answering from fixtures.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { CATALOGUE, record } from "./fixtures.mjs";
import { screenshot_folder, start_harness } from "./harness.mjs";

const FONT_IMPORT = "https://fonts.googleapis.com/css2?family=Segoe+UI&display=swap";

let harness;
before(async () => {
  harness = await start_harness();
});
after(async () => {
  await harness?.close();
});

const card_names = (page) => page.locator(".app-card .app-name-text").allTextContents();
const stat_values = (page) => page.locator(".stat-value").allTextContents();

async function loaded(config, viewport) {
  const opened = await harness.open(config, viewport);
  await opened.page.locator(".app-card, .empty-state p").first().waitFor();
  await opened.page.waitForFunction(() => !document.querySelector(".loading-spinner"));
  return opened;
}

async function headers(page) {
  return page.locator(".group-header").evaluateAll((nodes) =>
    nodes.map((node) => [
      node.querySelector(".group-title").textContent,
      node.querySelector(".group-count").textContent,
    ]),
  );
}

describe("main window", () => {
  test("shows the spinner until the catalogue arrives, then the cards", async () => {
    const { page, foreign_requests } = await harness.open({ apps: CATALOGUE, hold: ["get_installed_apps"] });
    await page.locator(".loading-spinner").waitFor();
    assert.equal(await page.locator(".empty-state p").textContent(), "Scanning system registry...");
    assert.deepEqual(await stat_values(page), ["0", "0"]);
    assert.equal(await page.locator(".btn-refresh").isDisabled(), true);

    await page.evaluate(() => window.__host.release("get_installed_apps"));
    await page.locator(".app-card").first().waitFor();
    assert.equal(await page.locator(".btn-refresh").isDisabled(), false);
    assert.deepEqual(await stat_values(page), ["7", "9"]);
    // Refresh goes back to the spinner until the new answer arrives.
    await page.locator(".btn-refresh").click();
    await page.locator(".loading-spinner").waitFor();
    assert.equal(await page.locator(".btn-refresh").isDisabled(), true);
    await page.evaluate(() => window.__host.release("get_installed_apps"));
    await page.locator(".app-card").first().waitFor();
    assert.equal(await page.evaluate(() => window.__host.calls.filter((c) => c.cmd === "get_installed_apps").length), 2);
    // The stylesheet is linked first; its font import is the only request off the machine.
    assert.equal(await page.evaluate(() => document.querySelector("#main").firstElementChild.tagName), "LINK");
    assert.deepEqual(foreign_requests, [FONT_IMPORT]);
  });

  test("groups the cards under each scheme", async () => {
    const { page } = await loaded({ apps: CATALOGUE });
    const cases = [
      {
        group_by: "alphabet",
        headers: [["A", "1 apps"], ["B", "1 apps"], ["G", "1 apps"], ["P", "1 apps"], ["S", "1 apps"], ["É", "1 apps"], ["#", "1 apps"]],
      },
      {
        // The empty publisher forms a group without a header, just before "Unknown".
        group_by: "company",
        headers: [["acme", "1 apps"], ["Google LLC", "1 apps"], ["Igor Pavlov", "1 apps"], ["JetBrains s.r.o.", "1 apps"], ["Valve", "1 apps"], ["Unknown", "1 apps"]],
      },
      {
        group_by: "type",
        headers: [["Development Tools", "1 apps"], ["Games", "1 apps"], ["Web Browsers", "1 apps"], ["Other Utilities", "4 apps"]],
      },
      { group_by: "none", headers: [] },
    ];
    for (const { group_by, headers: expected } of cases) {
      await page.locator(".filter-group select").nth(1).selectOption(group_by);
      assert.deepEqual(await headers(page), expected, group_by);
      assert.equal(await page.locator(".apps-grid .app-card").count(), 7, group_by);
    }
    const company_blocks = await page.locator(".apps-grid").count();
    assert.equal(company_blocks, 1, "none gives one grid");
  });

  test("finds applications through their own texts, their version and a synonym group", async () => {
    const { page } = await loaded({ apps: CATALOGUE });
    const cases = [
      { query: "java", names: ["PyCharm Community"] },
      { query: "SURF", names: ["Google Chrome"] },
      { query: "gamer", names: ["Steam"] },
      { query: "6099", names: ["Google Chrome"] },
      { query: "acme", names: ["Alpha Notes"] },
      { query: "", names: ["Alpha Notes", "Blank Folder App", "Google Chrome", "PyCharm Community", "Steam", "Éclair Draw", "7-Zip"] },
    ];
    for (const { query, names } of cases) {
      await page.locator(".search-input").fill(query);
      assert.deepEqual(await card_names(page), names, query);
      assert.equal((await stat_values(page))[0], String(names.length), query);
    }
    await page.locator(".search-input").fill("no such thing");
    assert.equal(await page.locator(".empty-state p").textContent(), "No applications match your search query.");
    assert.equal(await page.locator(".empty-icon").textContent(), "🔎");
  });

  test("the two check boxes start ticked and each brings back what it hides", async () => {
    const { page } = await loaded({ apps: CATALOGUE });
    const [launchable, hide_system] = [page.locator("input[type=checkbox]").nth(0), page.locator("input[type=checkbox]").nth(1)];
    assert.equal(await launchable.isChecked(), true);
    assert.equal(await hide_system.isChecked(), true);
    const visible = async () => (await card_names(page)).sort();
    const base = await visible();
    assert.ok(!base.includes("Readme Viewer") && !base.includes("NVIDIA Graphics Driver"));

    await launchable.click();
    assert.equal(await launchable.isChecked(), false);
    assert.deepEqual(await visible(), [...base, "Readme Viewer"].sort());

    await hide_system.click();
    assert.deepEqual(await visible(), [...base, "Readme Viewer", "NVIDIA Graphics Driver"].sort());
    const badge = page.locator(".app-card", { hasText: "NVIDIA Graphics Driver" }).locator(".badge-category");
    assert.equal(await badge.getAttribute("class"), "badge-category system");
    assert.equal(await badge.textContent(), "System & Drivers");

    await launchable.click();
    assert.deepEqual(await visible(), [...base, "NVIDIA Graphics Driver"].sort());
    assert.deepEqual(await stat_values(page), ["8", "9"]);
  });

  test("re-sorts by size as each size arrives, asking for one folder at a time", async () => {
    const sizes = {
      "HKLM\\7zip": 2560,
      "HKLM\\alpha": null,
      "HKLM\\chrome": 1073741824,
      "HKLM\\nvidia": 5,
      "HKLM\\pycharm": "12",
      "HKLM\\steam": 1048576,
      "HKLM\\eclair": -1,
    };
    const { page } = await loaded({ apps: CATALOGUE, sizes, hold: ["calculate_app_size"] });
    await page.locator(".filter-group select").nth(0).selectOption("size_desc");
    await page.locator(".filter-group select").nth(1).selectOption("none");

    const expected_order = {
      "HKLM\\7zip": ["7-Zip", "Alpha Notes", "Blank Folder App", "Google Chrome", "PyCharm Community", "Steam", "Éclair Draw"],
      "HKLM\\chrome": ["Google Chrome", "7-Zip", "Alpha Notes", "Blank Folder App", "PyCharm Community", "Steam", "Éclair Draw"],
      "HKLM\\steam": ["Google Chrome", "Steam", "7-Zip", "Alpha Notes", "Blank Folder App", "PyCharm Community", "Éclair Draw"],
    };
    const asked = [];
    for (let round = 0; round < Object.keys(sizes).length; round += 1) {
      await page.waitForFunction(() => window.__host.held().length > 0);
      const held = await page.evaluate(() => window.__host.held());
      assert.equal(held.length, 1, "one size request at a time");
      const key = held[0].args.appKey;
      asked.push([key, held[0].args.installLocation]);
      await page.evaluate(() => window.__host.release("calculate_app_size"));
      if (expected_order[key]) {
        // Sizes that come in quick succession land together, within a frame.
        await page.waitForFunction(
          (names) => [...document.querySelectorAll(".app-card .app-name-text")].map((e) => e.textContent).join("\n") === names.join("\n"),
          expected_order[key],
          { timeout: 2000 },
        ).catch(() => {});
        assert.deepEqual(await card_names(page), expected_order[key], key);
      }
    }
    // The blank folder (white space only) and the record without a folder are never asked about.
    assert.deepEqual(asked, [
      ["HKLM\\7zip", "/opt/7zip"],
      ["HKLM\\alpha", "/opt/alpha"],
      ["HKLM\\chrome", "/opt/chrome"],
      ["HKLM\\nvidia", "/opt/nvidia"],
      ["HKLM\\pycharm", "/opt/pycharm"],
      ["HKLM\\steam", "/opt/steam"],
      ["HKLM\\eclair", "/opt/eclair"],
    ]);
    const badges = await page.locator(".app-card").evaluateAll((cards) =>
      cards.map((card) => [card.querySelector(".app-name-text").textContent, card.querySelector(".size-badge")?.textContent ?? null]),
    );
    assert.deepEqual(badges, [
      ["Google Chrome", "1.00 GB"],
      ["Steam", "1.0 MB"],
      ["7-Zip", "2 KB"],
      ["Alpha Notes", null],
      ["Blank Folder App", null],
      ["PyCharm Community", null],
      ["Éclair Draw", null],
    ]);

    await page.locator(".filter-group select").nth(0).selectOption("size_asc");
    assert.deepEqual((await card_names(page)).slice(0, 3), ["7-Zip", "Steam", "Google Chrome"]);
  });

  test("recent items survive a reload of the page; removing one does not select it", async () => {
    const apps = CATALOGUE;
    const { page } = await loaded({ apps });
    assert.equal(await page.locator(".recents-panel").count(), 0);
    await page.evaluate(() => localStorage.setItem("recents_history", "|HKLM\\steam||gone|HKLM\\chrome|"));
    await page.reload();
    await page.locator(".recent-item").first().waitFor();
    assert.deepEqual(await page.locator(".recent-name").allTextContents(), ["Steam", "Google Chrome"]);
    const chrome_avatar = page.locator(".recent-item", { hasText: "Google Chrome" }).locator(".recent-avatar");
    assert.equal(await chrome_avatar.getAttribute("style"), "");
    assert.equal(await chrome_avatar.locator("img.app-icon-img").getAttribute("alt"), "Google Chrome");

    await page.locator(".recent-item", { hasText: "Steam" }).hover();
    await page.locator(".recent-item", { hasText: "Steam" }).locator(".btn-remove-recent").click();
    assert.deepEqual(await page.locator(".recent-name").allTextContents(), ["Google Chrome"]);
    assert.equal(await page.locator(".recent-item.selected, .app-card.selected").count(), 0);
    assert.equal(await page.evaluate(() => localStorage.getItem("recents_history")), "gone|HKLM\\chrome");

    await page.reload();
    await page.locator(".recent-item").first().waitFor();
    assert.deepEqual(await page.locator(".recent-name").allTextContents(), ["Google Chrome"]);

    await page.locator(".recent-item").click();
    assert.equal(await page.locator(".recent-item").getAttribute("class"), "recent-item selected");
    assert.equal(await page.locator(".app-card.selected .app-name-text").textContent(), "Google Chrome");
  });

  test("a rejected catalogue call shows the empty state with one console entry and no banner", async () => {
    const { page, console_errors } = await loaded({ apps: CATALOGUE, reject: ["get_installed_apps"] });
    assert.equal(await page.locator(".empty-state p").textContent(), "No applications match your search query.");
    assert.deepEqual(await stat_values(page), ["0", "0"]);
    const roots = await page.locator(".main-content > div").evaluateAll((nodes) => nodes.map((node) => node.className));
    assert.deepEqual(roots, ["header", "cards-scroll-container"]);
    const entries = console_errors.filter((text) => text.includes("IPC invoke error for cmd 'get_installed_apps'"));
    assert.equal(entries.length, 1, console_errors.join("\n"));
    assert.ok(!console_errors.some((text) => text.startsWith("uncaught")), console_errors.join("\n"));
  });

  test("bad answers and a throwing storage never stop the view", async () => {
    const cases = [
      { name: "catalogue of the wrong shape", config: { apps: { apps: [] } }, cards: [] },
      {
        name: "one record with a numeric version empties the list",
        config: { apps: [record("a", "Alpha"), record("b", "Beta", { version: 5 })] },
        cards: [],
      },
      {
        name: "extra keys are ignored, odd sizes give no badge",
        config: {
          apps: [record("a", "Alpha", { install_location: "/a", colour: "red" }), record("b", "Beta", { install_location: "/b" })],
          sizes: { a: "1024", b: 1.5 },
          analytics: "not a map",
        },
        cards: ["Alpha", "Beta"],
      },
      {
        name: "storage that throws",
        config: { apps: [record("a", "Alpha")], throwing_storage: true },
        cards: ["Alpha"],
      },
    ];
    for (const { name, config, cards } of cases) {
      const { page, console_errors } = await loaded(config);
      await page.waitForFunction(
        (count) => window.__host.calls.filter((call) => call.cmd === "calculate_app_size").length >= count,
        Object.keys(config.sizes ?? {}).length,
      );
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
      assert.deepEqual(await card_names(page), cards, name);
      assert.equal(await page.locator(".size-badge").count(), 0, name);
      assert.ok(!console_errors.some((text) => text.startsWith("uncaught")), `${name}: ${console_errors.join("\n")}`);
      await page.context().close();
    }
  });

  test("screenshots at the window's first size and at a wide size", async (t) => {
    const folder = await screenshot_folder();
    const sizes = { "HKLM\\chrome": 1073741824, "HKLM\\steam": 734003200, "HKLM\\7zip": 5767168 };
    for (const viewport of [{ width: 800, height: 600 }, { width: 1280, height: 800 }]) {
      const { page } = await harness.open({ apps: CATALOGUE, sizes }, viewport);
      await page.evaluate(() => localStorage.setItem("recents_history", "HKLM\\steam|HKLM\\pycharm"));
      await page.reload();
      await page.locator(".size-badge").nth(2).waitFor();
      const box = await page.locator(".sidebar").boundingBox();
      assert.equal(box.width, 300);
      assert.equal(box.height, viewport.height);
      const file = join(folder, `main-${viewport.width}x${viewport.height}.png`);
      await page.screenshot({ path: file });
      t.diagnostic(file);
    }
  });

  test("the theme's tokens and state looks reach the elements", async () => {
    const { page } = await loaded({ apps: CATALOGUE });
    await page.evaluate(() => localStorage.setItem("recents_history", "HKLM\\steam"));
    await page.reload();
    await page.locator(".recent-item").waitFor();
    await page.locator(".app-card", { hasText: "Steam" }).click();
    // Away from the cards, with their colour transitions and entry animations run to the end.
    await page.mouse.move(1, 1);
    await page.evaluate(() => document.getAnimations().forEach((animation) => { if (animation.effect?.getTiming().iterations !== Infinity) animation.finish(); }));
    const cases = [
      ["body", "background-color", "rgb(31, 31, 31)"],
      ["body", "overflow", "hidden"],
      [".sidebar", "background-color", "rgb(32, 32, 32)"],
      [".sidebar", "border-right-color", "rgba(255, 255, 255, 0.06)"],
      [".main-content", "background-color", "rgb(28, 28, 28)"],
      [".stat-value", "color", "rgb(96, 205, 255)"],
      [".header-subtitle", "color", "rgba(255, 255, 255, 0.6)"],
      [".app-card:not(.selected)", "background-color", "rgba(255, 255, 255, 0.04)"],
      [".app-card:not(.selected)", "border-top-color", "rgba(255, 255, 255, 0.09)"],
      [".app-card.selected", "background-color", "rgba(255, 255, 255, 0.06)"],
      [".app-card.selected", "border-bottom-color", "rgb(96, 205, 255)"],
      [".app-card.selected", "box-shadow", "rgb(96, 205, 255) 0px 0px 0px 1px"],
      [".recent-item.selected", "background-color", "rgba(255, 255, 255, 0.07)"],
      [".badge-category.game", "color", "rgb(192, 132, 252)"],
      [".badge-category.browser", "border-top-color", "rgba(16, 185, 129, 0.2)"],
      [".badge-category.utility", "background-color", "rgba(156, 163, 175, 0.12)"],
      // The selection's drawer takes 350 of the 1280 px: room for two 250 px columns, not three.
      [".apps-grid", "grid-template-columns", /^(\d+(\.\d+)?px ?){2}$/],
      [".group-header", "margin-top", "4px"],
      [".group-header ~ .group-header", "margin-top", "20px"],
      [".btn-remove-recent", "opacity", "0"],
    ];
    const found = await page.evaluate(
      (rows) => rows.map(([selector, property]) => getComputedStyle(document.querySelector(selector))[property.replace(/-./g, (m) => m[1].toUpperCase())]),
      cases.map(([selector, property]) => [selector, property]),
    );
    cases.forEach(([selector, property, expected], index) => {
      const message = `${selector} ${property}`;
      if (expected instanceof RegExp) assert.match(found[index], expected, message);
      else assert.equal(found[index], expected, message);
    });
    await page.locator(".recent-item").hover();
    await page.waitForFunction(() => getComputedStyle(document.querySelector(".btn-remove-recent")).opacity === "1", null, { timeout: 5000 });
  });

  test("a focused field turns its bottom edge to the accent; the selects keep their arrow", async () => {
    const { page } = await loaded({ apps: CATALOGUE });
    const fields = [
      { selector: ".search-input", arrow: false },
      { selector: ".filter-group select >> nth=0", arrow: true },
      { selector: ".filter-group select >> nth=1", arrow: true },
    ];
    for (const { selector, arrow } of fields) {
      const field = page.locator(selector);
      await field.focus();
      await page.evaluate(() => document.getAnimations().forEach((animation) => animation.finish()));
      const [edge, image] = await field.evaluate((node) => {
        const style = getComputedStyle(node);
        return [style.borderBottomColor, style.backgroundImage];
      });
      assert.equal(edge, "rgb(96, 205, 255)", selector);
      assert.equal(image.startsWith('url("data:image/svg+xml'), arrow, `${selector}: ${image}`);
    }
  });

  test("at 768 px and narrower the sidebar stacks above the content", async () => {
    const cases = [
      { width: 769, stacked: false },
      { width: 768, stacked: true },
    ];
    for (const { width, stacked } of cases) {
      const { page } = await loaded({ apps: CATALOGUE });
      await page.setViewportSize({ width, height: 700 });
      const sidebar = await page.locator(".sidebar").boundingBox();
      const content = await page.locator(".main-content").boundingBox();
      assert.equal(content.y > sidebar.y + sidebar.height - 1, stacked, `width ${width}`);
      // The stacked column scrolls, so its 4 px scroll bar may take its share of the width.
      assert.ok(stacked ? sidebar.width >= width - 4 : sidebar.width === 300, `width ${width}: ${sidebar.width}`);
      await page.context().close();
    }
  });

  test("cards not yet drawn take the room of drawn one-line cards, so the scroll range does not change as they are drawn", async () => {
    const apps = Array.from({ length: 300 }, (_, i) =>
      record(`HKLM\\app${String(i).padStart(3, "0")}`, `App ${String(i).padStart(3, "0")}`, { publisher: "Acme", version: "1.0" }));
    for (const width of [1280, 1000]) {
      const { page } = await loaded({ apps }, { width, height: 800 });
      await page.waitForFunction((count) => document.querySelectorAll(".app-card").length === count, apps.length);
      const range = () => page.evaluate(() => document.querySelector(".cards-scroll-container").scrollHeight);
      const undrawn = await range();
      await page.addStyleTag({ content: ".app-card { content-visibility: visible !important; }" });
      assert.equal(await range(), undrawn, `width ${width}`);
      await page.context().close();
    }
  });
});
