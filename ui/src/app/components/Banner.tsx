import { exact_style } from "./exact_style";
const BANNER_STYLES = {
  error:
    "background: rgba(239, 68, 68, 0.12); border: 1px solid rgba(239, 68, 68, 0.25); padding: 12px; border-radius: 10px; color: #ef4444; font-size: 0.85rem; display: flex; justify-content: space-between; align-items: center;",
  success:
    "background: rgba(52, 199, 89, 0.12); border: 1px solid rgba(52, 199, 89, 0.25); padding: 12px; border-radius: 10px; color: #34c759; font-size: 0.85rem; display: flex; justify-content: space-between; align-items: center;",
} as const;

const CLOSE_STYLE =
  "background: none; border: none; color: inherit; cursor: pointer; font-size: 1.1rem; padding: 0 4px;";

/** The red (error) or green (success) message line above the cards. */
export function Banner(props: { kind: keyof typeof BANNER_STYLES; message: string; on_close: () => void }) {
  return (
    <div ref={exact_style(() => BANNER_STYLES[props.kind])}>
      <span>{props.message}</span>
      <button ref={exact_style(() => CLOSE_STYLE)} onClick={() => props.on_close()}>
        ×
      </button>
    </div>
  );
}
