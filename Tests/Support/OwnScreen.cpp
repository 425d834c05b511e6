/*
 * Starts a virtual X server and a window manager, and points DISPLAY at them until the destructor
 * puts the old value back. Input goes through the xdotool program, while positions, pixels and
 * extra windows go through a separate Xlib connection. That connection also keeps the server
 * alive, as -terminate ends it when its last client leaves. Start and end therefore follow a
 * strict order.
 */
#include "Support/OwnScreen.h"

#if JUCE_LINUX
#include "Support/Waiting.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace OVM::Test
{
/** Returns when the program has printed something. It does not survive a test that crashes. */
static void startAndAwait (juce::ChildProcess& process, const juce::String& commandLine)
{
    auto words = juce::StringArray::fromTokens ("setpriv --pdeathsig TERM " + commandLine, true);

    // The tokens keep their quotes, and no shell is there to strip them.
    for (auto& word : words)
        word = word.unquoted();

    // The read blocks until the first byte, which serves as the sign that the program is ready.
    // Xvfb prints its display number through -displayfd, and openbox runs echo once it is up.
    if (char first;
        ! process.start (words, juce::ChildProcess::wantStdOut) || process.readProcessOutput (&first, 1) != 1)
        throw std::runtime_error ("Cannot run " + commandLine.toStdString());
}

OwnScreen::OwnScreen() : sharedDisplay (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}))
{
    // Process 4321 gets display :5321, so test processes that run side by side do not share a
    // screen.
    const auto name = ":" + juce::String (1000 + getpid());
    startAndAwait (server, "Xvfb " + name + " -displayfd 1 -terminate -nolisten tcp -screen 0 1280x1024x24");
    // Must come before the next two steps: XOpenDisplay (nullptr) reads this variable, and the
    // window manager inherits it.
    setenv ("DISPLAY", name.toRawUTF8(), 1);

    display = XOpenDisplay (nullptr);
    startAndAwait (windowManager, "openbox --sm-disable --startup echo");
}

OwnScreen::~OwnScreen()
{
    // The framework, also that of each plug-in module loaded, must disconnect before the server goes.
    juce::DeletedAtShutdown::deleteAll();
    windowManager.kill();
    windowManager.waitForProcessToFinish (-1);
    XCloseDisplay (display);
    // By now no client should be left, so the server ends by itself. A connection that is still
    // open keeps it running, and the test fails after a minute.
    EXPECT_TRUE (server.waitForProcessToFinish (60'000)) << "A connection to the X server was left open";
    setenv ("DISPLAY", sharedDisplay.toRawUTF8(), 1);
}

void OwnScreen::xdotool (const juce::String& words) const
{
    // Not a juce::ChildProcess, which allocates between fork and exec. Under a sanitizer that can hang for good.
    const auto command = "timeout 60 xdotool " + words.toStdString();
    // The message loop has to go on during the command, so that the windows can respond to the
    // input. A timeout gives a status other than 0 and fails the test too.
    EXPECT_EQ (onHostThread ([&] { return std::system (command.c_str()); }), 0) << command;
}

void OwnScreen::moveMouse (juce::Point<int> position) const
{
    xdotool ("mousemove " + juce::String (position.x) + " " + juce::String (position.y));
}

void OwnScreen::click (juce::Point<int> position) const
{
    moveMouse (position);
    xdotool ("click 1");
}

juce::Point<int> OwnScreen::locate (const juce::Component& window) const
{
    juce::Point<int> position;
    Window child = 0;
    // Translates the window's own origin into coordinates of the root window. The child is not
    // used, but Xlib needs a place to write it.
    XTranslateCoordinates (display, reinterpret_cast<Window> (window.getWindowHandle()), DefaultRootWindow (display), 0,
                           0, &position.x, &position.y, &child);
    return position;
}

int OwnScreen::countPixels (juce::Rectangle<int> area, juce::Colour colour) const
{
    // Leaves out alpha, which a screen pixel does not carry: 0xff336699 is compared as 0x336699.
    // The area has to lie within the screen, or XGetImage() fails.
    constexpr juce::uint32 rgb = 0xffffff;

    auto* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), (unsigned) area.getWidth(),
                             (unsigned) area.getHeight(), rgb, ZPixmap);
    int count = 0;

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            count += XGetPixel (image, x, y) == (colour.getARGB() & rgb) ? 1 : 0;

    XDestroyImage (image);
    return count;
}

bool OwnScreen::comesToShow (juce::Rectangle<int> area, juce::Colour colour) const
{
    return waitUntil ([&] { return countPixels (area, colour) > 0; });
}

void OwnScreen::openForeignWindow() const
{
    XMapWindow (display, XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 100, 100, 0, 0, 0));
    // Requests wait in Xlib's buffer, and nothing else may send them soon, so they are flushed
    // here.
    XFlush (display);
}

void OwnScreen::openOwnWindow() const
{
    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 400, 400, 100, 100, 0, 0, 0);
    // Xlib takes properties of format 32 as an array of long, even where a long has 64 bits. An
    // int would be read beyond its end.
    const long pid = getpid();
    XChangeProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&pid), 1);
    XMapWindow (display, window);
    XFlush (display);
}
} // namespace OVM::Test
#endif
