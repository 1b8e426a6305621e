import { exact_style } from "./exact_style";

const PILL = {
  running: {
    pill: "display: inline-flex; align-items: center; gap: 6px; font-size: 0.72rem; background: rgba(16, 185, 129, 0.12); color: #10b981; padding: 3px 10px; border-radius: 12px; font-weight: 500; margin-top: 6px; border: 1px solid rgba(16, 185, 129, 0.18);",
    dot: "width: 5px; height: 5px; background: #10b981; border-radius: 50%; display: inline-block;",
    text: "Running",
  },
  stopped: {
    pill: "display: inline-flex; align-items: center; gap: 6px; font-size: 0.72rem; background: rgba(255, 255, 255, 0.05); color: var(--text-secondary); padding: 3px 10px; border-radius: 12px; font-weight: 500; margin-top: 6px; border: 1px solid rgba(255, 255, 255, 0.05);",
    dot: "width: 5px; height: 5px; background: rgba(255, 255, 255, 0.3); border-radius: 50%; display: inline-block;",
    text: "Stopped",
  },
} as const;

/** The drawer's state pill: a dot and "Running" or "Stopped". */
export function RunningPill(props: { running: boolean }) {
  const look = () => (props.running ? PILL.running : PILL.stopped);
  return (
    <span ref={exact_style(() => look().pill)}>
      <span ref={exact_style(() => look().dot)} />
      {look().text}
    </span>
  );
}
