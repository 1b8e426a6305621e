// A stand-in for the host's bridge object, installed before the page's scripts run. It answers from a
// fixture, records every call as the JSON the real bridge would carry, and can hold answers back until
// the test releases them. `answers` gives any other command a fixed answer; a test can change it later.
export function install_fake_host(config) {
  const calls = [];
  const held = [];
  const answers = { ...(config.answers ?? {}) };
  const answer_for = (cmd, args) => {
    if (cmd in answers) return answers[cmd];
    if (cmd === "get_installed_apps") return config.apps;
    if (cmd === "get_all_app_analytics") return config.analytics ?? {};
    if (cmd === "calculate_app_size") {
      const sizes = config.sizes ?? {};
      return args && args.appKey in sizes ? sizes[args.appKey] : null;
    }
    return null;
  };
  window.__host = {
    calls,
    answer(cmd, answer) {
      answers[cmd] = answer;
    },
    hold(cmd) {
      config.hold = [...(config.hold ?? []), cmd];
    },
    reject(cmd) {
      config.reject = [...(config.reject ?? []), cmd];
    },
    held: () => held.map(({ cmd, args }) => ({ cmd, args })),
    release(cmd, answer) {
      const index = held.findIndex((entry) => entry.cmd === cmd);
      if (index < 0) return false;
      const [entry] = held.splice(index, 1);
      entry.resolve(answer === undefined ? entry.answer : answer);
      return true;
    },
  };
  window.vantrel = {
    invoke(cmd, args) {
      const wire = args === null || args === undefined ? null : JSON.parse(JSON.stringify(args));
      calls.push({ cmd, args: wire });
      if ((config.reject ?? []).includes(cmd)) return Promise.reject(new Error(`${cmd} refused by the host`));
      const answer = answer_for(cmd, wire);
      if ((config.hold ?? []).includes(cmd)) {
        return new Promise((resolve) => held.push({ cmd, args: wire, answer, resolve }));
      }
      return Promise.resolve(answer);
    },
  };
  if (config.throwing_storage) {
    Object.defineProperty(window, "localStorage", {
      configurable: true,
      get() {
        throw new Error("storage is not available");
      },
    });
  }
}
