import { Index, Match, Show, Switch } from "solid-js";
import type { MainState } from "../state";
import { Banner } from "./Banner";
import { GroupSection } from "./GroupSection";

/** Header with Refresh, the two banners, and the spinner, the empty state or the groups of cards. */
export function AppsPage(props: { state: MainState }) {
  const state = props.state;
  const selected_key = () => state.selected_app()?.key;
  return (
    <>
      <div class="header">
        <div class="header-title-section">
          <h1 class="header-title">Installed Applications</h1>
          <span class="header-subtitle">Manage and inspect local Windows applications</span>
        </div>
        <button class="btn-refresh" disabled={state.loading()} onClick={() => void state.reload_apps()}>
          🔄 Refresh
        </button>
      </div>
      <Show when={state.error_message() !== undefined}>
        <Banner kind="error" message={state.error_message()!} on_close={() => state.set_error_message(undefined)} />
      </Show>
      <Show when={state.success_message() !== undefined}>
        <Banner
          kind="success"
          message={state.success_message()!}
          on_close={() => state.set_success_message(undefined)}
        />
      </Show>
      <div class="cards-scroll-container">
        <Switch>
          <Match when={state.loading()}>
            <div class="empty-state">
              <div class="loading-spinner" />
              <p>Scanning system registry...</p>
            </div>
          </Match>
          <Match when={state.filtered_apps().length === 0}>
            <div class="empty-state">
              <span class="empty-icon">🔎</span>
              <p>No applications match your search query.</p>
            </div>
          </Match>
          <Match when={true}>
            {/* By position, so that a keystroke updates the groups in place and keeps their cards. */}
            <Index each={state.grouped_apps()}>
              {(group) => <GroupSection group={group()} selected_key={selected_key()} on_select={state.select_app} />}
            </Index>
          </Match>
        </Switch>
      </div>
    </>
  );
}
