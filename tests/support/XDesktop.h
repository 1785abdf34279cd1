#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A test's hands and eyes on a private X server, through one connection of its own: the pointer
// and the keys go through the server (its XTEST extension), as a user's would, never through a
// hook of the program; windows are found by their titles and pixels read where the screen shows
// them. Xlib stays in the .cpp file: its macros (None, Bool, Status) clash with the window
// system's names.
class XDesktop {
public:
    // Null when the server cannot be reached or offers no XTEST.
    [[nodiscard]] static std::unique_ptr<XDesktop> Connect(const std::string& display);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Each returns whether the server took it. Buttons: 1 left, 3 right.
    [[nodiscard]] bool Click(int screenX, int screenY, int button = 1) const;
    // Two clicks closer together than the window system's double-click time.
    [[nodiscard]] bool DoubleClick(int screenX, int screenY) const;
    // A key by its X name ("Return", "a", "M"), with modifiers before it: "ctrl+shift+e".
    [[nodiscard]] bool Key(const std::string& keyName) const;
    // Printable ASCII, each character as the key (with Shift) that makes it.
    [[nodiscard]] bool Type(const std::string& text) const;
    // Presses the left button at one point, moves with it held (through the middle), releases at
    // the other, at a hand's pace.
    [[nodiscard]] bool Drag(int fromX, int fromY, int toX, int toY) const;

    // What a window manager does for the user (or the server itself when there is none): moves
    // the window titled `title`, or activates it (restoring it when minimised) and waits until the
    // window manager says it is active.
    [[nodiscard]] bool MoveWindow(const std::string& title, int screenX, int screenY) const;
    [[nodiscard]] bool ActivateWindow(const std::string& title) const;

    // Where the shown top-level windows titled `title` are on the screen, as a user sees them
    // (inside a window manager's frame, when there is one).
    struct Place {
        int left = 0, top = 0, width = 0, height = 0;
    };
    [[nodiscard]] std::vector<Place> ShownWindows(const std::string& title) const;
    // Where the shown pop-ups are: the windows no window manager handles (menus, drop-downs).
    [[nodiscard]] std::vector<Place> ShownPopups() const;
    // Whether a window of the screen has exactly this name.
    [[nodiscard]] bool WindowShown(const std::string& name) const;

    // The colour (0xRRGGBB) the screen shows at a point; nullopt when it cannot be read.
    [[nodiscard]] std::optional<std::uint32_t> ScreenPixel(int screenX, int screenY) const;

    // Clicks button `index` of the `count` buttons of the message box at `box`, whose frame is
    // `bottomFrame` pixels thick along its bottom. The window system lays them out 75 by 23
    // pixels, 6 apart, centred, 12 pixels above the bottom of the client area.
    [[nodiscard]] bool ClickMessageBoxButton(const Place& box, int index, int count, int bottomFrame) const;

private:
    struct Connection;
    explicit XDesktop(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> m_connection;
};
