import { For, Match, Switch } from "solid-js";
import icon_url from "../../../assets/icon.png";
import type { SystemDiagnostics } from "../../services/records";
import { check_for_updates, open_log_directory } from "../actions/settings_actions";
import type { NoticesStore } from "../stores/notices";
import type { SettingsStore } from "../stores/settings";
import { exact_style } from "./exact_style";

const STYLE = {
  logo: "background: transparent; object-fit: contain;",
  blurb: "font-size: 0.78rem; color: var(--text-secondary); margin-top: 3px; max-width: 480px; line-height: 1.4;",
  update_cell: "display: flex; align-items: center; gap: 12px;",
  checking: "font-size: 0.8rem; color: var(--text-secondary);",
  up_to_date: "font-size: 0.8rem; color: var(--accent-color); font-weight: 500;",
  loading: "font-size: 0.8rem; color: var(--text-secondary);",
};

const DIAGNOSTIC_ROWS: [string, string, keyof SystemDiagnostics][] = [
  ["Operating System", "Windows NT kernel and build details.", "osInfo"],
  ["Processor (CPU)", "Architecture, logical cores, and descriptor.", "cpuInfo"],
  ["Physical Memory (RAM)", "Total capacity and currently available RAM.", "ramInfo"],
  ["User Identity", "Current username and local hostname.", "userInfo"],
];

function RowInfo(props: { title: string; description: string }) {
  return (
    <div class="settings-row-info">
      <span class="settings-row-title">{props.title}</span>
      <span class="settings-row-desc">{props.description}</span>
    </div>
  );
}

/** About, the simulated update check, the host's diagnostics and the log folder. Nothing to change. */
export function SettingsPage(props: {
  settings: Pick<SettingsStore, "set_show_settings" | "diagnostics" | "update_status" | "set_update_status">;
  notices: Pick<NoticesStore, "set_error_message">;
}) {
  const { settings } = props;
  return (
    <div class="settings-container">
      <div class="header">
        <div class="header-title-section">
          <h1 class="header-title">Settings</h1>
          <span class="header-subtitle">Configure application preferences and view diagnostics</span>
        </div>
        <button class="btn-refresh" onClick={() => settings.set_show_settings(false)}>
          Back to Apps
        </button>
      </div>
      <div class="settings-section">
        <span class="settings-section-title">About</span>
        <div class="settings-card">
          <div class="about-header">
            <img class="about-logo" ref={exact_style(() => STYLE.logo)} src={icon_url} alt="Vantrel Logo" />
            <div class="about-meta">
              <span class="about-name">Vantrel</span>
              <span class="about-ver">Version 1.0.0</span>
              <span ref={exact_style(() => STYLE.blurb)}>
                A lightweight desktop application manager, uninstaller, and keyboard-driven quick launcher designed with Windows 11 Fluent aesthetics.
              </span>
            </div>
          </div>
          <div class="settings-row">
            <RowInfo title="Check for Updates" description="Ensure you are running the latest version of Vantrel." />
            <div ref={exact_style(() => STYLE.update_cell)}>
              <Switch>
                <Match when={settings.update_status() === "checking"}>
                  <span ref={exact_style(() => STYLE.checking)}>Checking...</span>
                </Match>
                <Match when={settings.update_status() === "up-to-date"}>
                  <span ref={exact_style(() => STYLE.up_to_date)}>Up to date!</span>
                </Match>
              </Switch>
              <button
                class="btn-refresh"
                disabled={settings.update_status() === "checking"}
                onClick={() => void check_for_updates(settings)}
              >
                Check Now
              </button>
            </div>
          </div>
        </div>
      </div>
      <div class="settings-section">
        <span class="settings-section-title">System Diagnostics</span>
        <div class="settings-card">
          <For each={DIAGNOSTIC_ROWS}>
            {([title, description, field]) => (
              <div class="settings-row">
                <RowInfo title={title} description={description} />
                {settings.diagnostics()[field] !== "" ? (
                  <span class="settings-row-value">{settings.diagnostics()[field]}</span>
                ) : (
                  <span ref={exact_style(() => STYLE.loading)}>Loading...</span>
                )}
              </div>
            )}
          </For>
          <div class="settings-row">
            <RowInfo title="Application Logging" description="Open the directory containing local app logs." />
            <button class="btn-refresh" onClick={() => void open_log_directory(props.notices)}>
              📂 Open Log Directory
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
