import { createEffect, createMemo, For, Match, Show, Switch } from "solid-js";
import type { CatalogueStore } from "../stores/catalogue";
import type { FiltersStore } from "../stores/filters";
import type { NoticesStore } from "../stores/notices";
import type { SelectionStore } from "../stores/selection";
import { AppCard } from "./AppCard";
import { Banner } from "./Banner";
import { create_card_cache } from "./card_cache";
import { create_card_reveal } from "./card_reveal";
import { GroupSection } from "./GroupSection";

/** Header with Refresh, the two banners, and the spinner, the empty state or the groups of cards. */
export function AppsPage(props: {
  catalogue: Pick<CatalogueStore, "installed_apps" | "loading" | "reload_apps">;
  filters: Pick<FiltersStore, "filtered_apps" | "grouped_apps">;
  notices: NoticesStore;
  selection: Pick<SelectionStore, "selected_app" | "select_app">;
}) {
  const { catalogue, filters, notices, selection } = props;
  const selected_key = () => selection.selected_app()?.key;
  const cards = create_card_cache((app) => (
    <AppCard app={app} selected={selected_key() === app.key} on_select={selection.select_app} />
  ));
  createEffect(() => cards.keep_only(catalogue.installed_apps()));
  let scroller: HTMLDivElement | undefined;
  const shown = create_card_reveal(filters.grouped_apps, () =>
    scroller && { scroll_top: scroller.scrollTop, height: scroller.clientHeight, width: scroller.clientWidth });
  const group_titles = createMemo(() => shown().map(({ group }) => group.title));
  const groups_by_title = createMemo(() => new Map(shown().map((part) => [part.group.title, part])));
  return (
    <>
      <div class="header">
        <div class="header-title-section">
          <h1 class="header-title">Installed Applications</h1>
          <span class="header-subtitle">Manage and inspect local Windows applications</span>
        </div>
        <button class="btn-refresh" disabled={catalogue.loading()} onClick={() => void catalogue.reload_apps()}>
          🔄 Refresh
        </button>
      </div>
      <Show when={notices.error_message() !== undefined}>
        <Banner kind="error" message={notices.error_message()!} on_close={() => notices.set_error_message(undefined)} />
      </Show>
      <Show when={notices.success_message() !== undefined}>
        <Banner
          kind="success"
          message={notices.success_message()!}
          on_close={() => notices.set_success_message(undefined)}
        />
      </Show>
      <div class="cards-scroll-container" ref={scroller}>
        <Switch>
          <Match when={catalogue.loading()}>
            <div class="empty-state">
              <div class="loading-spinner" />
              <p>Scanning system registry...</p>
            </div>
          </Match>
          <Match when={filters.filtered_apps().length === 0}>
            <div class="empty-state">
              <span class="empty-icon">🔎</span>
              <p>No applications match your search query.</p>
            </div>
          </Match>
          <Match when={true}>
            {/* By title, so that a group keeps its grid and each card stays in its own group's grid. */}
            <For each={group_titles()}>
              {(title) => {
                const part = () => groups_by_title().get(title)!;
                return <GroupSection group={part().group} shown={part().apps} card={(app) => cards.card(app, title)} />;
              }}
            </For>
          </Match>
        </Switch>
      </div>
    </>
  );
}
