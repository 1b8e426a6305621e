/**
 * The interface's timer wait. An aborted signal ends the wait at once and clears its timer, so a
 * cancelled task leaves nothing behind; the caller checks the signal after waking.
 */
export function sleep_ms(milliseconds: number, signal?: AbortSignal): Promise<void> {
  return new Promise((resolve) => {
    if (signal?.aborted) return resolve();
    const timer = setTimeout(done, milliseconds);
    signal?.addEventListener("abort", done, { once: true });
    function done() {
      clearTimeout(timer);
      signal?.removeEventListener("abort", done);
      resolve();
    }
  });
}
