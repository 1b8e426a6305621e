/* A sample window program: a small window named after its own file, open until it is closed or
   ended (Quit in Vantrel sends SIGTERM, whose default action ends it). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <string.h>

static char const* file_name(char const* path)
{
    char const* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

int main(int argc, char** argv)
{
    (void)argc;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: no X display\n", argv[0]);
        return 1;
    }
    char const* name = file_name(argv[0]);
    int screen = DefaultScreen(display);
    unsigned long background = 0x1f2433;
    unsigned long foreground = 0xe8ecf4;
    /* At the top right, where a desktop without a window manager leaves it. */
    int width = 420, height = 120;
    int x = DisplayWidth(display, screen) > width + 20 ? DisplayWidth(display, screen) - width - 20 : 0;
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, 20, width, height, 0, foreground, background);
    XStoreName(display, window, name);
    XClassHint class_hint = { (char*)name, (char*)"VantrelSample" };
    XSetClassHint(display, window, &class_hint);
    Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &delete_window, 1);
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, NULL);
    XSetForeground(display, gc, foreground);

    char const* lines[] = { name, "A sample program of Vantrel's sample catalogue.", "Quit it from Vantrel, or close this window." };
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            for (int i = 0; i < 3; ++i)
                XDrawString(display, window, gc, 20, 34 + 28 * i, lines[i], (int)strlen(lines[i]));
        } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == delete_window) {
            break;
        }
    }
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
