// Clearing keystrokes in the main window's page, the same in every engine the benchmarks drive: narrows
// the list, lets it settle, then clears the search and waits for the frame that shows the whole list
// again (a task run after a frame's animation callbacks comes after its paint). The page puts the
// cards below the view on it in the frames that follow; the list has settled when two frames add
// none, and the time to the last frame that added some is the second figure.
// An expression: a function of (rounds, narrowing query) answering { times, whole, cards }.
(async (rounds, query) => {
  const input = document.querySelector(".search-input");
  const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  const shown = () => document.querySelectorAll(".app-card").length;
  const settled = async () => {
    let last = shown();
    let at = performance.now();
    for (let still = 0; still < 2; ) {
      await frame();
      const now = shown();
      if (now === last) still += 1;
      else [last, at, still] = [now, performance.now(), 0];
    }
    return at;
  };
  const type = (text) => {
    input.value = text;
    input.dispatchEvent(new Event("input", { bubbles: true }));
  };
  const times = [];
  const whole = [];
  await settled();
  for (let round = 0; round < rounds; round += 1) {
    type(query);
    await settled();
    await frame();
    const start = performance.now();
    type("");
    await frame();
    times.push(performance.now() - start);
    whole.push((await settled()) - start);
  }
  return { times, whole, cards: shown() };
})
