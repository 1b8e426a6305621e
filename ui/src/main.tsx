import { render } from "solid-js/web";
import { App } from "./app/App";

const mount_point = document.getElementById("main");
if (mount_point) render(() => <App />, mount_point);
