"""What tests run inside the program's pages, and how they tell the two pages apart."""

# Calls invoke and hands back what the promise settled to; an omitted argument object stays omitted.
INVOKE = """
const [command, args, omit, done] = [arguments[0], arguments[1], arguments[2], arguments[arguments.length - 1]];
let call;
try {
  call = omit ? window.vantrel.invoke(command) : window.vantrel.invoke(command, args);
} catch (error) {
  done({thrown: String(error)});
  return;
}
call.then(value => done({resolved: value === undefined ? "undefined" : value}),
          error => done({rejected: typeof error === "string" ? error : JSON.stringify(error)}));
"""


def is_main_page(url):
    return url.endswith("/index.html")


def is_launcher_page(url):
    return "/index.html?view=launcher" in url


def invoke(session, command, args=None, omit=False):
    """Calls window.vantrel.invoke in the session's current page: {"resolved": value} or {"rejected": text}."""
    return session.execute_async(INVOKE, command, args, omit)


# Resolves once the page has drawn two frames.
DRAWN = "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));"
