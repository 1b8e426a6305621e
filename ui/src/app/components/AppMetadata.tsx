import { For } from "solid-js";
import type { InstalledApp } from "../../services/records";
import { install_date_text } from "../logic/install_date";
import { format_size } from "../logic/size";

const NOT_AVAILABLE = "Not available";

/** The drawer's label and value rows; "Disk Space Usage" only once a size is known. */
export function AppMetadata(props: { app: InstalledApp }) {
  const rows = (): [string, string][] => {
    const app = props.app;
    return [
      ["Version", app.version ?? NOT_AVAILABLE],
      ...(app.disk_size !== undefined ? [["Disk Space Usage", format_size(app.disk_size)] as [string, string]] : []),
      ["Installation Date", install_date_text(app.install_date)],
      ["Installation Folder", app.install_location ?? NOT_AVAILABLE],
      ["Registry Key", app.key],
      ["Uninstall Command", app.uninstall_string ?? NOT_AVAILABLE],
    ];
  };
  return (
    <div class="metadata-section">
      <For each={rows()}>
        {([label, value]) => (
          <div class="meta-item">
            <span class="meta-label">{label}</span>
            <span class="meta-value">{value}</span>
          </div>
        )}
      </For>
    </div>
  );
}
