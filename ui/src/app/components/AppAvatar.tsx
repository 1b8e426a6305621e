import { exact_style } from "./exact_style";
import { Show } from "solid-js";
import type { InstalledApp } from "../../services/records";
import { avatar_style } from "../logic/avatar";

/** The icon image when the record has one, otherwise the initials on their gradient. */
export function AppAvatar(props: { class: string; app: InstalledApp }) {
  const has_icon = () => props.app.icon_data !== undefined;
  const style = () => avatar_style(props.app.name);
  return (
    <div class={props.class} ref={exact_style(() => has_icon() ? "" : `background: ${style().gradient}`)}>
      <Show when={has_icon()} fallback={style().initials}>
        <img class="app-icon-img" src={props.app.icon_data} alt={props.app.name} />
      </Show>
    </div>
  );
}
