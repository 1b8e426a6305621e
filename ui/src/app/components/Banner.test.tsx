import { render } from "@solidjs/testing-library";
import { describe, expect, it, vi } from "vitest";
import { Banner } from "./Banner";

describe("Banner", () => {
  it.each([
    {
      kind: "error" as const,
      style:
        "background: rgba(239, 68, 68, 0.12); border: 1px solid rgba(239, 68, 68, 0.25); padding: 12px; border-radius: 10px; color: #ef4444; font-size: 0.85rem; display: flex; justify-content: space-between; align-items: center;",
    },
    {
      kind: "success" as const,
      style:
        "background: rgba(52, 199, 89, 0.12); border: 1px solid rgba(52, 199, 89, 0.25); padding: 12px; border-radius: 10px; color: #34c759; font-size: 0.85rem; display: flex; justify-content: space-between; align-items: center;",
    },
  ])("$kind banner: exact styles, the message and a close button", ({ kind, style }) => {
    const on_close = vi.fn();
    const { container } = render(() => <Banner kind={kind} message="Failed to launch" on_close={on_close} />);
    const banner = container.firstElementChild!;
    expect(banner.getAttribute("style")).toBe(style);
    expect(banner.querySelector("span")?.textContent).toBe("Failed to launch");
    const close = banner.querySelector("button")!;
    expect(close.textContent?.trim()).toBe("×");
    expect(close.getAttribute("style")).toBe(
      "background: none; border: none; color: inherit; cursor: pointer; font-size: 1.1rem; padding: 0 4px;",
    );
    close.click();
    expect(on_close).toHaveBeenCalledOnce();
  });
});
