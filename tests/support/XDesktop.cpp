#include "tests/support/XDesktop.h"

#include "tests/support/XImagePixels.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Windows come and go while they are looked at: asking about one that has just gone is no error
// (Xlib's default handler would end the test program).
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

std::vector<Window> Children(Display* connection, Window parent)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> list;
    if (XQueryTree(connection, parent, &root, &parentOfParent, &children, &count)) {
        list.assign(children, children + count);
        XFree(children);
    }
    return list;
}

// The root's children, and theirs: a window manager's frames hold the programs' windows.
std::vector<Window> ClientWindows(Display* connection)
{
    std::vector<Window> windows;
    for (const Window top : Children(connection, DefaultRootWindow(connection))) {
        windows.push_back(top);
        for (const Window inner : Children(connection, top)) {
            windows.push_back(inner);
            for (const Window client : Children(connection, inner))
                windows.push_back(client);
        }
    }
    return windows;
}

std::string WindowTitle(Display* connection, Window window)
{
    XTextProperty property{};
    if (!XGetWMName(connection, window, &property) || !property.value)
        return {};
    std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

bool Viewable(Display* connection, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(connection, window, &attributes) && attributes.map_state == IsViewable;
}

// The window titled `title`, a shown one first.
std::optional<Window> FindWindow(Display* connection, const std::string& title)
{
    std::optional<Window> found;
    for (const Window window : ClientWindows(connection)) {
        if (WindowTitle(connection, window) != title)
            continue;
        if (Viewable(connection, window))
            return window;
        found = found.value_or(window);
    }
    return found;
}

std::optional<Window> ActiveWindow(Display* connection)
{
    const Atom property = XInternAtom(connection, "_NET_ACTIVE_WINDOW", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<Window> active;
    if (XGetWindowProperty(connection, DefaultRootWindow(connection), property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (count == 1 && format == 32)
            active = *reinterpret_cast<Window*>(data);
        XFree(data);
    }
    return active;
}

// The key that makes `symbol`, and whether it takes Shift to.
struct KeyStroke {
    KeyCode code = 0;
    bool shifted = false;
};

std::optional<KeyStroke> StrokeFor(Display* connection, KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(connection, symbol);
    if (code == 0)
        return std::nullopt;
    const bool plain = XkbKeycodeToKeysym(connection, code, 0, 0) == symbol;
    return KeyStroke{code, !plain && XkbKeycodeToKeysym(connection, code, 0, 1) == symbol};
}

// The key symbol of a name, modifiers by their short names too.
KeySym SymbolNamed(const std::string& name)
{
    static const std::pair<const char*, const char*> Aliases[] = {
        {"ctrl", "Control_L"}, {"control", "Control_L"}, {"shift", "Shift_L"},
        {"alt", "Alt_L"},      {"super", "Super_L"},     {"meta", "Meta_L"},
    };
    for (const auto& [alias, symbol] : Aliases)
        if (name == alias)
            return XStringToKeysym(symbol);
    return XStringToKeysym(name.c_str());
}

// A hand holds a key or a button down for a moment: the server waits this long (ms) before it
// lets go, so that the program sees the press while the key is still down, as it would a user's.
constexpr unsigned long Held = 20;

} // namespace

struct XDesktop::Connection {
    Display* display = nullptr;
};

std::unique_ptr<XDesktop> XDesktop::Connect(const std::string& display)
{
    static std::once_flag handlerInstalled;
    std::call_once(handlerInstalled, [] { XSetErrorHandler(IgnoreXError); });
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(display.c_str());
    if (!connection->display)
        return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(connection->display, &event, &error, &major, &minor)) {
        XCloseDisplay(connection->display);
        return nullptr;
    }
    return std::unique_ptr<XDesktop>(new XDesktop(std::move(connection)));
}

XDesktop::XDesktop(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

XDesktop::~XDesktop()
{
    XCloseDisplay(m_connection->display);
}

bool XDesktop::Click(int screenX, int screenY, int button) const
{
    Display* const display = m_connection->display;
    const auto which = static_cast<unsigned>(button);
    const bool sent = XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime) &&
                      XTestFakeButtonEvent(display, which, True, CurrentTime) &&
                      XTestFakeButtonEvent(display, which, False, Held);
    XSync(display, False);
    return sent;
}

bool XDesktop::DoubleClick(int screenX, int screenY) const
{
    Display* const display = m_connection->display;
    constexpr unsigned long Apart = 80; // ms, the server waits before the second press
    const bool sent = XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime) &&
                      XTestFakeButtonEvent(display, 1, True, CurrentTime) &&
                      XTestFakeButtonEvent(display, 1, False, Held) &&
                      XTestFakeButtonEvent(display, 1, True, Apart) &&
                      XTestFakeButtonEvent(display, 1, False, Held);
    XSync(display, False);
    return sent;
}

bool XDesktop::Key(const std::string& keyName) const
{
    Display* const display = m_connection->display;
    std::vector<KeyStroke> strokes;
    for (std::size_t start = 0; start <= keyName.size();) {
        const std::size_t plus = keyName.find('+', start + 1);
        const std::size_t end = plus == std::string::npos ? keyName.size() : plus;
        const KeySym symbol = SymbolNamed(keyName.substr(start, end - start));
        const auto stroke = symbol == NoSymbol ? std::nullopt : StrokeFor(display, symbol);
        if (!stroke)
            return false;
        strokes.push_back(*stroke);
        start = end + 1;
    }
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const bool shifted = strokes.back().shifted;
    bool sent = !shifted || XTestFakeKeyEvent(display, shift, True, CurrentTime);
    for (const KeyStroke& stroke : strokes)
        sent = XTestFakeKeyEvent(display, stroke.code, True, CurrentTime) && sent;
    for (auto stroke = strokes.rbegin(); stroke != strokes.rend(); ++stroke)
        sent = XTestFakeKeyEvent(display, stroke->code, False, Held) && sent;
    if (shifted)
        sent = XTestFakeKeyEvent(display, shift, False, CurrentTime) && sent;
    XSync(display, False);
    return sent;
}

bool XDesktop::Type(const std::string& text) const
{
    for (const char character : text) {
        const KeySym symbol = character == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(character));
        const char* name = XKeysymToString(symbol);
        if (!name || !Key(name))
            return false;
    }
    return true;
}

bool XDesktop::Drag(int fromX, int fromY, int toX, int toY) const
{
    Display* const display = m_connection->display;
    constexpr unsigned long Step = 200; // ms the server waits before each step
    const bool sent = XTestFakeMotionEvent(display, -1, fromX, fromY, CurrentTime) &&
                      XTestFakeButtonEvent(display, 1, True, Step) &&
                      XTestFakeMotionEvent(display, -1, (fromX + toX) / 2, (fromY + toY) / 2, Step) &&
                      XTestFakeMotionEvent(display, -1, toX, toY, Step) &&
                      XTestFakeButtonEvent(display, 1, False, Step);
    XSync(display, False);
    return sent;
}

bool XDesktop::MoveWindow(const std::string& title, int screenX, int screenY) const
{
    Display* const display = m_connection->display;
    const auto window = FindWindow(display, title);
    if (!window)
        return false;
    XMoveWindow(display, *window, screenX, screenY);
    XSync(display, False);
    return true;
}

bool XDesktop::ActivateWindow(const std::string& title) const
{
    Display* const display = m_connection->display;
    const auto window = FindWindow(display, title);
    if (!window)
        return false;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = *window;
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2; // asked for by the user, through a pager
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XSync(display, False);
    // Like any user, the test waits until the window manager has done it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ActiveWindow(display) != window) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<XDesktop::Place> XDesktop::ShownWindows(const std::string& title) const
{
    Display* const display = m_connection->display;
    std::vector<Place> found;
    for (const Window window : ClientWindows(display)) {
        XWindowAttributes attributes{};
        if (WindowTitle(display, window) != title || !XGetWindowAttributes(display, window, &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        found.push_back(Place{x, y, attributes.width, attributes.height});
    }
    return found;
}

std::vector<XDesktop::Place> XDesktop::ShownPopups() const
{
    Display* const display = m_connection->display;
    std::vector<Place> found;
    for (const Window window : Children(display, DefaultRootWindow(display))) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
            attributes.override_redirect)
            found.push_back(Place{attributes.x, attributes.y, attributes.width, attributes.height});
    }
    return found;
}

bool XDesktop::WindowShown(const std::string& name) const
{
    return !ShownWindows(name).empty();
}

std::optional<std::uint32_t> XDesktop::ScreenPixel(int screenX, int screenY) const
{
    Display* const display = m_connection->display;
    XImage* image = XGetImage(display, DefaultRootWindow(display), screenX, screenY, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    const std::uint32_t colour = XImageColour(image, 0, 0);
    XDestroyImage(image);
    return colour;
}

bool XDesktop::ClickMessageBoxButton(const Place& box, int index, int count, int bottomFrame) const
{
    constexpr int ButtonWidth = 75, ButtonHeight = 23, ButtonGap = 6, Margin = 12;
    const int row = count * ButtonWidth + (count - 1) * ButtonGap;
    const int x = box.left + box.width / 2 - row / 2 + index * (ButtonWidth + ButtonGap) + ButtonWidth / 2;
    const int y = box.top + box.height - bottomFrame - Margin - ButtonHeight / 2;
    return Click(x, y);
}
