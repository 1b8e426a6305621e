import { render } from "solid-js/web";
import { choose_view } from "./view";

const root = document.getElementById("main");
if (root) {
  const view = choose_view(window.location.search);
  render(() => <div class={view === "launcher" ? "launcher-root" : "app-root"} />, root);
}
