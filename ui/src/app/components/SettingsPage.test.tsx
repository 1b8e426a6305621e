import { fireEvent, render } from "@solidjs/testing-library";
import { createRoot } from "solid-js";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { use_bridge } from "../../services/bridge";
import { fake_bridge, settle, type FakeBridge } from "../../services/test_bridge";
import { create_notices_store, type NoticesStore } from "../stores/notices";
import { create_selection_store } from "../stores/selection";
import { create_settings_store, type SettingsStore } from "../stores/settings";
import { SettingsPage } from "./SettingsPage";
import { outline } from "./test_outline";

let host: FakeBridge;
let settings: SettingsStore;
let notices: NoticesStore;
let dispose: () => void;

beforeEach(() => {
  host = fake_bridge();
  createRoot((d) => {
    dispose = d;
    settings = create_settings_store(create_selection_store());
    notices = create_notices_store();
  });
  settings.set_show_settings(true);
});
afterEach(() => {
  dispose();
  use_bridge(null);
  vi.useRealTimers();
});

function page() {
  const { container } = render(() => <SettingsPage settings={settings} notices={notices} />);
  const root = container.firstElementChild as HTMLElement;
  const button = (text: string) => [...root.querySelectorAll<HTMLButtonElement>("button")].find((b) => b.textContent === text)!;
  const status = () => button("Check Now").previousElementSibling;
  return { root, button, status };
}

const row = (title: string, description: string, value: string[]) => [
  "      div.settings-row",
  "        div.settings-row-info",
  `          span.settings-row-title "${title}"`,
  `          span.settings-row-desc "${description}"`,
  ...value.map((line) => `        ${line}`),
];
const LOADING = 'span{font-size: 0.8rem; color: var(--text-secondary);} "Loading..."';

describe("SettingsPage", () => {
  it("has the element tree and texts, with Loading... for every empty diagnostics text", () => {
    settings.set_diagnostics({ osInfo: "Debian GNU/Linux 12 (bookworm)", cpuInfo: "", ramInfo: "", userInfo: "alice@host" });
    const { root } = page();
    expect(outline(root)).toBe(
      [
        "div.settings-container",
        "  div.header",
        "    div.header-title-section",
        '      h1.header-title "Settings"',
        '      span.header-subtitle "Configure application preferences and view diagnostics"',
        '    button.btn-refresh "Back to Apps"',
        "  div.settings-section",
        '    span.settings-section-title "About"',
        "    div.settings-card",
        "      div.about-header",
        "        img.about-logo{background: transparent; object-fit: contain;}",
        "        div.about-meta",
        '          span.about-name "Vantrel"',
        '          span.about-ver "Version 1.0.0"',
        '          span{font-size: 0.78rem; color: var(--text-secondary); margin-top: 3px; max-width: 480px; line-height: 1.4;} "A lightweight desktop application manager, uninstaller, and keyboard-driven quick launcher designed with Windows 11 Fluent aesthetics."',
        ...row("Check for Updates", "Ensure you are running the latest version of Vantrel.", [
          "div{display: flex; align-items: center; gap: 12px;}",
          '  button.btn-refresh "Check Now"',
        ]),
        "  div.settings-section",
        '    span.settings-section-title "System Diagnostics"',
        "    div.settings-card",
        ...row("Operating System", "Windows NT kernel and build details.", ['span.settings-row-value "Debian GNU/Linux 12 (bookworm)"']),
        ...row("Processor (CPU)", "Architecture, logical cores, and descriptor.", [LOADING]),
        ...row("Physical Memory (RAM)", "Total capacity and currently available RAM.", [LOADING]),
        ...row("User Identity", "Current username and local hostname.", ['span.settings-row-value "alice@host"']),
        ...row("Application Logging", "Open the directory containing local app logs.", ['button.btn-refresh "📂 Open Log Directory"']),
      ].join("\n"),
    );
    const logo = root.querySelector<HTMLImageElement>("img.about-logo")!;
    expect([logo.alt, logo.getAttribute("src")]).toEqual(["Vantrel Logo", expect.stringMatching(/icon.*\.png$/)]);
  });

  it("Check Now: Checking... and disabled for 1,200 ms, then Up to date! in the accent colour", async () => {
    vi.useFakeTimers();
    const { button, status } = page();
    button("Check Now").click();
    expect([status()?.textContent, status()?.getAttribute("style"), button("Check Now").disabled])
      .toEqual(["Checking...", "font-size: 0.8rem; color: var(--text-secondary);", true]);
    button("Check Now").click();
    await vi.advanceTimersByTimeAsync(1199);
    expect(status()?.textContent).toBe("Checking...");
    await vi.advanceTimersByTimeAsync(1);
    expect([status()?.textContent, status()?.getAttribute("style"), button("Check Now").disabled])
      .toEqual(["Up to date!", "font-size: 0.8rem; color: var(--accent-color); font-weight: 500;", false]);
    expect(vi.getTimerCount()).toBe(0);
    expect(host.calls).toEqual([]);
  });

  it("Back to Apps closes the page; the log button asks the host and reports in the red banner", async () => {
    host.answer("open_log_folder", { success: false, error: "no file manager" });
    const { button } = page();
    fireEvent.click(button("📂 Open Log Directory"));
    await settle();
    expect(host.calls).toEqual([{ cmd: "open_log_folder", args: null }]);
    expect(notices.error_message()).toBe("no file manager");
    button("Back to Apps").click();
    expect(settings.show_settings()).toBe(false);
  });
});
