/* xiconify.c -- iconifies or restores an X window the way a window manager does (the
 * window unmapped or mapped, WM_STATE set to Iconic or Normal), so the game's tests can
 * iconify it under a bare Xvfb.
 * usage: xiconify WINDOW-ID 1|0 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc < 3) { fprintf(stderr, "usage: xiconify WINDOW-ID 1|0\n"); return 2; }
    Display *d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "xiconify: no display\n"); return 1; }
    Window w = (Window)strtoul(argv[1], NULL, 0);
    int iconic = atoi(argv[2]) != 0;
    Atom state = XInternAtom(d, "WM_STATE", False);
    long v[2] = { iconic ? IconicState : NormalState, None };
    if (iconic) XUnmapWindow(d, w);
    XChangeProperty(d, w, state, state, 32, PropModeReplace, (unsigned char *)v, 2);
    if (!iconic) XMapWindow(d, w);
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
