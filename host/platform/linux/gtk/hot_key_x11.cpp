/*
 * Grabs one desktop-wide key combination on the X root window and reports its presses and releases
 * to a handler. grab parses the shortcut, resolves its key and modifiers, and grabs them once for
 * each combination of Caps Lock and Num Lock. A temporary X error handler records refusals in a
 * shared flag, and only after all grabs succeed is a GDK filter added on the root window. The
 * filter turns matching key events into handler calls. The destructor removes the filter and then
 * releases the grabs.
 */
#include "platform/linux/gtk/hot_key_x11.h"

#include "platform/shortcut.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace vantrel::platform {

namespace {

// Set by note_refusal while grab's error handler is installed; grab clears it just before
// grabbing, so only errors from those grabs count.
bool g_grab_refused = false;

// X reports a grab that another client already holds as a BadAccess error. Returning 0 swallows
// every error while this handler is installed, instead of passing it to Xlib's default handler,
// which exits.
int note_refusal(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        g_grab_refused = true;
    return 0;
}

// Finds the modifier bit that Num Lock sits on. For example, if it is on modifier index 4 (Mod2),
// the mask is 1u << 4 = 0x10. The result is 0 if the keyboard has no Num Lock key.
unsigned num_lock_mask(Display* display)
{
    KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned mask = 0;
    // The num_lock != 0 test skips the scan when there is no keycode, because empty slots in the
    // map are also 0 and would otherwise match.
    for (int modifier = 0; modifier < 8 && num_lock != 0; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[modifier * map->max_keypermod + k] == num_lock)
                mask = 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask;
}

// Tries the lowercase name first so that upper- and lowercase letters grab the same key. A name
// whose lowercase form is no keysym falls back to the name as given.
KeySym key_sym(std::string const& name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    KeySym sym = XStringToKeysym(lower.c_str());
    return sym != NoSymbol ? sym : XStringToKeysym(name.c_str());
}

}

struct X11HotKey::Native {
    Display* display = nullptr;
    Window root = 0;
    GdkWindow* gdk_root = nullptr;
    KeyCode key = 0;
    unsigned modifiers = 0;
    unsigned ignored = 0;
    std::string text;
    Handler handler;
    bool held = false;

    // X matches a grab's modifiers exactly, so the grab is repeated with Caps Lock and Num Lock
    // each off and on. With no Num Lock, ignored is 0 and two of the four variants repeat.
    std::array<unsigned, 4> variants() const { return { 0u, LockMask, ignored, LockMask | ignored }; }

    static GdkFilterReturn filter(GdkXEvent* native_event, GdkEvent*, gpointer data)
    {
        auto& self = *static_cast<Native*>(data);
        auto* event = static_cast<XEvent*>(native_event);
        // Other event types and other keys pass on to GDK unchanged.
        if ((event->type != KeyPress && event->type != KeyRelease) || event->xkey.keycode != self.key)
            return GDK_FILTER_CONTINUE;
        // A release is reported without checking modifiers, and it clears held so the next press
        // counts as new.
        if (event->type == KeyRelease) {
            self.held = false;
            self.handler({ self.text, HotKeyState::Released });
            return GDK_FILTER_REMOVE;
        }
        // The lock bits are masked out before comparing. For example, Ctrl+Alt with Num Lock on
        // Mod2 gives state 0x1C; 0x1C & ~(0x2 | 0x10) = 0xC, which equals ControlMask | Mod1Mask.
        if ((event->xkey.state & ~(LockMask | self.ignored)) != self.modifiers)
            return GDK_FILTER_CONTINUE;
        // With detectable auto-repeat on, a held key sends repeated presses and no releases; these
        // are swallowed until the release.
        if (self.held)
            return GDK_FILTER_REMOVE;
        self.held = true;
        self.handler({ self.text, HotKeyState::Pressed });
        return GDK_FILTER_REMOVE;
    }

    void ungrab()
    {
        for (auto variant : variants())
            XUngrabKey(display, key, modifiers | variant, root);
        XSync(display, False);
    }
};

X11HotKey::X11HotKey(std::unique_ptr<Native> native)
    : m_native(std::move(native))
{
}

// The filter is removed before the keys are ungrabbed, so the handler is not called with the
// object half torn down.
X11HotKey::~X11HotKey()
{
    gdk_window_remove_filter(m_native->gdk_root, Native::filter, m_native.get());
    m_native->ungrab();
}

Result<std::unique_ptr<X11HotKey>> X11HotKey::grab(std::string_view text, Handler handler)
{
    auto shortcut = parse_shortcut(text);
    if (!shortcut)
        return shortcut.error();
    // The X display, the root window and the event filter exist only on GDK's X11 backend, so
    // other backends are refused here.
    GdkDisplay* gdk_display = gdk_display_get_default();
    if (!gdk_display || !GDK_IS_X11_DISPLAY(gdk_display))
        return Error { 0, "global shortcuts need an X11 display" };

    auto native = std::make_unique<Native>();
    native->display = GDK_DISPLAY_XDISPLAY(gdk_display);
    native->root = DefaultRootWindow(native->display);
    native->gdk_root = gdk_get_default_root_window();
    native->text = std::string(text);
    native->handler = std::move(handler);
    KeySym sym = key_sym(shortcut->key);
    // A keysym with no key on the current layout gives keycode 0, so it is rejected just like an
    // unknown name.
    native->key = sym == NoSymbol ? 0 : XKeysymToKeycode(native->display, sym);
    if (native->key == 0)
        return Error { 0, "no key for \"" + shortcut->key + "\" on this keyboard" };
    // Alt is taken as Mod1 and Super as Mod4.
    native->modifiers = (shortcut->alt ? Mod1Mask : 0) | (shortcut->control ? ControlMask : 0)
        | (shortcut->shift ? ShiftMask : 0) | (shortcut->super ? Mod4Mask : 0);
    native->ignored = num_lock_mask(native->display);

    // Holding a key must send presses only, so that a repeat is told from a new press.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(native->display, True, &supported);

    // The first XSync flushes earlier requests so their errors cannot reach note_refusal. The
    // second waits for the server's answers to the grabs before the previous error handler is
    // restored.
    XSync(native->display, False);
    g_grab_refused = false;
    auto previous = XSetErrorHandler(note_refusal);
    for (auto variant : native->variants())
        XGrabKey(native->display, native->key, native->modifiers | variant, native->root, False, GrabModeAsync, GrabModeAsync);
    XSync(native->display, False);
    XSetErrorHandler(previous);
    // If any variant was refused, all four are undone, so no partial grab is left behind.
    if (g_grab_refused) {
        native->ungrab();
        return Error { 0, "another program holds " + std::string(text) };
    }
    // The filter is added only once the grabs are confirmed. It gets the Native pointer, which
    // keeps its address when the unique_ptr is moved into X11HotKey.
    gdk_window_add_filter(native->gdk_root, Native::filter, native.get());
    return std::unique_ptr<X11HotKey>(new X11HotKey(std::move(native)));
}

}
