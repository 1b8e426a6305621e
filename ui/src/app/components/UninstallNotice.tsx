import { Match, Switch } from "solid-js";
import type { UninstallDiagnostic } from "../../services/records";
import { exact_style } from "./exact_style";

const STYLE = {
  red: "margin-top: 10px; background: rgba(239, 68, 68, 0.08); border: 1px solid rgba(239, 68, 68, 0.15); padding: 10px; border-radius: 8px; font-size: 0.78rem; color: #ef4444; display: flex; gap: 8px; align-items: flex-start;",
  amber: "margin-top: 10px; background: rgba(245, 158, 11, 0.08); border: 1px solid rgba(245, 158, 11, 0.15); padding: 10px; border-radius: 8px; font-size: 0.78rem; color: #f59e0b; display: flex; gap: 8px; align-items: flex-start;",
  icon: "font-size: 1rem; line-height: 1;",
};

/** Why the application cannot be uninstalled (red), or what to know before doing it (amber). */
export function UninstallNotice(props: { diagnostic: UninstallDiagnostic }) {
  return (
    <Switch>
      <Match when={!props.diagnostic.can_uninstall}>
        <div ref={exact_style(() => STYLE.red)}>
          <span ref={exact_style(() => STYLE.icon)}>⚠️</span>
          <span>{props.diagnostic.reason ?? ""}</span>
        </div>
      </Match>
      <Match when={props.diagnostic.reason !== undefined}>
        <div ref={exact_style(() => STYLE.amber)}>
          <span ref={exact_style(() => STYLE.icon)}>ℹ️</span>
          <span>{props.diagnostic.reason}</span>
        </div>
      </Match>
    </Switch>
  );
}
