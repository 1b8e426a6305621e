import { createRenderEffect } from "solid-js";

/**
 * A ref that keeps an element's style attribute at exactly the given text. Solid's `style` goes
 * through the style object, which rewrites the text ("0 4px" becomes "0px 4px").
 */
export function exact_style(text: () => string) {
  return (element: HTMLElement) => createRenderEffect(() => element.setAttribute("style", text()));
}
