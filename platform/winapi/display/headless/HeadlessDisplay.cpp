/*
 * Keeps every top-level window the window system reports in memory instead of showing it, so that
 * tests can drive a program and inspect its output. Each window's description, flags and pixels
 * live in m_windows, keyed by id, and m_stacking holds the ids from bottom to top. Present copies
 * a surface's dirty pixels into the window's own image, which ScreenPixel and the PNG writers then
 * compose. Events, from Activate and Iconify or injected by a test through the Inject calls, pass
 * through Enqueue into a queue whose eventfd stays readable while the queue is non-empty. m_mutex
 * guards all of this; Find, Enqueue and the Locked helpers expect their caller to hold it.
 */
#include "platform/winapi/display/headless/HeadlessDisplay.h"

#include "platform/winapi/display/VirtualKeys.h"
#include "platform/winapi/display/headless/PngWriter.h"
#include "platform/winapi/gdi/Surface.h"
#include "platform/winapi/kernel/Clock.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Half-open, as Win32 rectangles are: {0, 0, 10, 10} contains (9, 9) but not (10, 0).
bool Contains(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// No shape means the whole rectangle shows; an empty list covers no point, because any_of over
// nothing is false.
bool ShapeCovers(const std::optional<std::vector<RECT>>& shape, int x, int y)
{
    if (!shape)
        return true;
    return std::any_of(shape->begin(), shape->end(), [&](const RECT& r) { return Contains(r, x, y); });
}

// Copies `dirty` (clipped to both images) from the surface into the kept image.
void CopyDirty(HeadlessDisplay::WindowState& window, const Surface& surface, const std::vector<RECT>& dirty)
{
    // Each rectangle is clipped at 0 and at the smaller of the kept image and the surface. For
    // example, {-5, 2, 300, 4} on a 200-wide image and surface becomes {0, 2, 200, 4}: rows 2 and
    // 3, 200 pixels each, at offset y * width + left.
    for (RECT r : dirty) {
        r.left = std::max<LONG>(r.left, 0);
        r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, std::min(window.width, surface.Width()));
        r.bottom = std::min<LONG>(r.bottom, std::min(window.height, surface.Height()));
        if (r.left >= r.right)
            continue;
        for (LONG y = r.top; y < r.bottom; ++y)
            std::copy_n(surface.Row(y) + r.left, r.right - r.left,
                        window.pixels.data() + static_cast<std::size_t>(y) * window.width + r.left);
    }
}

// Keeps the common top-left part, as a screen does while a window changes size.
void ResizeImage(HeadlessDisplay::WindowState& window, int width, int height)
{
    // The same size keeps the image untouched, so pixels presented earlier stay and nothing is
    // reallocated.
    if (width == window.width && height == window.height)
        return;
    // The new buffer starts zeroed. Going from 100x50 to 80x60 copies 50 rows of 80 pixels, and
    // rows 50 to 59 stay 0.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < std::min(height, window.height); ++y)
        std::copy_n(window.pixels.data() + static_cast<std::size_t>(y) * window.width, std::min(width, window.width),
                    pixels.data() + static_cast<std::size_t>(y) * width);
    window.pixels = std::move(pixels);
    window.width = width;
    window.height = height;
}

// Truncated to 32 bits, so the time wraps as GetMessageTime's does.
std::uint32_t Now() { return static_cast<std::uint32_t>(CurrentKernelClock().NowMs()); }

} // namespace

// Non-blocking, so the read in NextEvent never waits when no write is pending; a failure raises
// EDisplayError with the system's reason.
HeadlessDisplay::HeadlessDisplay() : m_eventFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_eventFd < 0)
        throw EDisplayError(std::string("Cannot create the headless display's event descriptor: ") +
                            std::strerror(errno));
}

HeadlessDisplay::~HeadlessDisplay() { close(m_eventFd); }

HeadlessDisplay::WindowState* HeadlessDisplay::Find(WindowId id)
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

const HeadlessDisplay::WindowState* HeadlessDisplay::Find(WindowId id) const
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

void HeadlessDisplay::CreateTopLevel(WindowId id, const TopLevelDesc& desc)
{
    std::lock_guard lock(m_mutex);
    // Id 0 and an id already known are ignored, so the first description stays. A new window goes
    // to the top of the stacking order.
    if (id == 0 || Find(id))
        return;
    m_windows[id].desc = desc;
    m_stacking.push_back(id);
}

void HeadlessDisplay::DestroyTopLevel(WindowId id)
{
    std::lock_guard lock(m_mutex);
    // An unknown id does nothing. Clearing the active and grabbing windows keeps them from naming
    // a window that is gone; no FocusLost is queued for it.
    if (!m_windows.erase(id))
        return;
    std::erase(m_stacking, id);
    if (m_active == id)
        m_active = 0;
    if (m_grab == id)
        m_grab = 0;
}

void HeadlessDisplay::MoveTopLevel(WindowId id, const RECT& screenRect)
{
    std::lock_guard lock(m_mutex);
    if (WindowState* window = Find(id))
        window->desc.screenRect = screenRect;
}

void HeadlessDisplay::ShowTopLevel(WindowId id, bool visible)
{
    std::lock_guard lock(m_mutex);
    // Showing raises the window to the top; hiding leaves its place in the stacking order.
    if (WindowState* window = Find(id)) {
        window->visible = visible;
        if (visible)
            RaiseLocked(id);
    }
}

void HeadlessDisplay::SetTitle(WindowId id, const std::string& title)
{
    std::lock_guard lock(m_mutex);
    if (WindowState* window = Find(id))
        window->desc.title = title;
}

void HeadlessDisplay::SetBackground(WindowId id, std::optional<COLORREF> color)
{
    std::lock_guard lock(m_mutex);
    if (WindowState* window = Find(id))
        window->background = color;
}

void HeadlessDisplay::SetShape(WindowId id, const std::optional<std::vector<RECT>>& rects)
{
    std::lock_guard lock(m_mutex);
    if (WindowState* window = Find(id))
        window->shape = rects;
}

// Like a window manager, the display reports the focus change it made, so that the window
// system hears of activation the same way whichever backend is in use. As on X, reports of focus
// moves not yet taken are dropped once a newer one is asked for: acting on them would move the
// activation back to an older window, which asks the display again, for ever.
void HeadlessDisplay::Activate(WindowId id)
{
    std::lock_guard lock(m_mutex);
    WindowState* window = Find(id);
    // Popups never take the focus, and unknown ids are ignored.
    if (!window || window->desc.kind == TopLevelKind::Popup)
        return;
    // Asking for activation ends a demand for attention even when the window is already active.
    window->demandsAttention = false;
    if (m_active == id)
        return;
    // Example: activating A and then B before any drain first queues [FocusGained A]. The second
    // call drops it and queues FocusLost A and FocusGained B.
    std::erase_if(m_events, [](const DisplayEvent& queued) {
        return queued.kind == DisplayEvent::Kind::FocusGained || queued.kind == DisplayEvent::Kind::FocusLost;
    });
    DisplayEvent event;
    event.timeMs = Now();
    if (m_active) {
        event.kind = DisplayEvent::Kind::FocusLost;
        event.window = m_active;
        Enqueue(event);
    }
    m_active = id;
    event.kind = DisplayEvent::Kind::FocusGained;
    event.window = id;
    Enqueue(event);
}

void HeadlessDisplay::Raise(WindowId id)
{
    std::lock_guard lock(m_mutex);
    RaiseLocked(id);
}

// Moves the id to the back of the list, the top, keeping the others' order: raising 1 in [1, 2, 3]
// gives [2, 3, 1]. An unknown id does nothing. The caller holds m_mutex.
void HeadlessDisplay::RaiseLocked(WindowId id)
{
    auto it = std::find(m_stacking.begin(), m_stacking.end(), id);
    if (it != m_stacking.end())
        std::rotate(it, it + 1, m_stacking.end());
}

void HeadlessDisplay::Iconify(WindowId id)
{
    std::lock_guard lock(m_mutex);
    WindowState* window = Find(id);
    // Only a change from normal to minimised queues an event; the flag is cleared only by an
    // injected Restore.
    if (!window || window->iconic)
        return;
    window->iconic = true;
    DisplayEvent event;
    event.kind = DisplayEvent::Kind::Iconify;
    event.window = id;
    event.timeMs = Now();
    Enqueue(event);
}

void HeadlessDisplay::DemandAttention(WindowId id, bool demand)
{
    std::lock_guard lock(m_mutex);
    if (WindowState* window = Find(id))
        window->demandsAttention = demand;
}

void HeadlessDisplay::Beep()
{
    std::lock_guard lock(m_mutex);
    // Counted so that tests can read BeepCount.
    ++m_beeps;
}

void HeadlessDisplay::Present(WindowId id, const Surface& surface, const std::vector<RECT>& dirty)
{
    std::lock_guard lock(m_mutex);
    WindowState* window = Find(id);
    if (!window)
        return;
    // The image first takes the surface's size, so the dirty rectangles clip to the surface and
    // the parts not presented keep their old pixels.
    ResizeImage(*window, surface.Width(), surface.Height());
    CopyDirty(*window, surface, dirty);
}

bool HeadlessDisplay::NextEvent(DisplayEvent& event)
{
    std::lock_guard lock(m_mutex);
    if (m_events.empty())
        return false;
    // First in, first out.
    event = std::move(m_events.front());
    m_events.pop_front();
    if (m_events.empty()) {
        // The descriptor stays readable exactly while events wait.
        std::uint64_t count = 0;
        // Reading an eventfd without EFD_SEMAPHORE resets its counter to zero however many writes
        // came before, so one read suffices.
        [[maybe_unused]] auto got = read(m_eventFd, &count, sizeof count);
    }
    return true;
}

void HeadlessDisplay::Enqueue(DisplayEvent event)
{
    // A zero time means unset; a caller that gives its own time, such as InjectDoubleClick, keeps
    // it.
    if (event.timeMs == 0)
        event.timeMs = Now();
    m_events.push_back(std::move(event));
    const std::uint64_t one = 1;
    // Each write adds one to the counter, making the descriptor readable until NextEvent empties
    // the queue.
    [[maybe_unused]] auto written = write(m_eventFd, &one, sizeof one);
}

RECT HeadlessDisplay::ScreenRect() const
{
    std::lock_guard lock(m_mutex);
    return m_screen;
}

RECT HeadlessDisplay::WorkArea() const
{
    std::lock_guard lock(m_mutex);
    return m_workArea;
}

std::optional<POINT> HeadlessDisplay::PointerPosition() const
{
    std::lock_guard lock(m_mutex);
    return m_pointer;
}

void HeadlessDisplay::GrabPointer(WindowId id)
{
    std::lock_guard lock(m_mutex);
    if (Find(id))
        m_grab = id;
}

void HeadlessDisplay::ReleasePointer()
{
    std::lock_guard lock(m_mutex);
    m_grab = 0;
}

void HeadlessDisplay::SetCursor(WindowId id, StandardCursor cursor)
{
    std::lock_guard lock(m_mutex);
    if (WindowState* window = Find(id))
        window->cursor = cursor;
}

void HeadlessDisplay::OfferClipboard(const std::vector<ClipboardItem>& items)
{
    std::lock_guard lock(m_mutex);
    m_clipboard = items;
}

std::vector<std::string> HeadlessDisplay::ClipboardFormats()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> formats;
    for (const ClipboardItem& item : m_clipboard)
        formats.push_back(item.format);
    return formats;
}

std::optional<std::string> HeadlessDisplay::ClipboardData(const std::string& format)
{
    std::lock_guard lock(m_mutex);
    for (const ClipboardItem& item : m_clipboard)
        if (item.format == format)
            return item.data;
    return std::nullopt;
}

void HeadlessDisplay::InjectEvent(DisplayEvent event)
{
    std::lock_guard lock(m_mutex);
    // An injected Iconify or Restore also sets the window's flag, so that OnScreen and ScreenPixel
    // agree with what the program was told.
    if (event.kind == DisplayEvent::Kind::Iconify || event.kind == DisplayEvent::Kind::Restore)
        if (WindowState* window = Find(event.window))
            window->iconic = event.kind == DisplayEvent::Kind::Iconify;
    // The user's activating a window is the answer to its asking for attention.
    if (event.kind == DisplayEvent::Kind::FocusGained)
        if (WindowState* window = Find(event.window))
            window->demandsAttention = false;
    Enqueue(std::move(event));
}

void HeadlessDisplay::InjectKey(WindowId id, unsigned virtualKey, bool down, std::string text, unsigned modifiers)
{
    DisplayEvent event;
    event.kind = DisplayEvent::Kind::Key;
    event.window = id;
    event.virtualKey = virtualKey;
    event.down = down;
    // A release carries no text, whatever the caller passes; scanCode stays 0.
    event.text = down ? std::move(text) : std::string();
    event.modifiers = modifiers;
    InjectEvent(std::move(event));
}

void HeadlessDisplay::InjectKeyPress(WindowId id, unsigned virtualKey, std::string text, unsigned modifiers)
{
    // Press and release share the same modifiers.
    InjectKey(id, virtualKey, true, std::move(text), modifiers);
    InjectKey(id, virtualKey, false, {}, modifiers);
}

void HeadlessDisplay::InjectKeyChord(WindowId id, unsigned virtualKey, unsigned modifiers, std::string text)
{
    // Modifiers are pressed in the order Shift, Control, Alt, each reporting only those already
    // down, and released in the same order. For Ctrl+Shift+S: Shift down with 0, Control down with
    // ModShift, S down and up with Shift|Control, Shift up with Shift|Control, then Control up
    // with Control. Bits other than these three are not passed on.
    constexpr std::pair<DisplayModifier, unsigned> ModifierKeys[] = {
        {ModShift, VK_SHIFT}, {ModControl, VK_CONTROL}, {ModAlt, VK_MENU}};
    unsigned held = 0;
    for (const auto& [bit, key] : ModifierKeys) {
        if ((modifiers & bit) != 0) {
            InjectKey(id, key, true, {}, held);
            held |= bit;
        }
    }
    InjectKeyPress(id, virtualKey, std::move(text), held);
    // A modifier's own release still reports it held, as the X server does.
    for (const auto& [bit, key] : ModifierKeys) {
        if ((held & bit) != 0) {
            InjectKey(id, key, false, {}, held);
            held &= ~static_cast<unsigned>(bit);
        }
    }
}

void HeadlessDisplay::InjectText(WindowId id, std::string text)
{
    DisplayEvent event;
    event.kind = DisplayEvent::Kind::Text;
    event.window = id;
    event.text = std::move(text);
    InjectEvent(std::move(event));
}

// Screen coordinates come from the window's origin: at {100, 50, ...}, the point (10, 20) becomes
// (110, 70). An unknown window counts as being at (0, 0). The pointer position follows every
// injected pointer event.
DisplayEvent HeadlessDisplay::PointerEvent(DisplayEvent::Kind kind, WindowId id, POINT windowPoint, unsigned modifiers)
{
    std::lock_guard lock(m_mutex);
    DisplayEvent event;
    event.kind = kind;
    event.window = id;
    event.x = windowPoint.x;
    event.y = windowPoint.y;
    event.modifiers = modifiers;
    const WindowState* window = Find(id);
    const RECT origin = window ? window->desc.screenRect : RECT{};
    event.screenX = origin.left + windowPoint.x;
    event.screenY = origin.top + windowPoint.y;
    // PointerPosition reports this until the next injected pointer event.
    m_pointer = POINT{event.screenX, event.screenY};
    return event;
}

void HeadlessDisplay::InjectMouseMove(WindowId id, POINT windowPoint, unsigned modifiers)
{
    InjectEvent(PointerEvent(DisplayEvent::Kind::MouseMove, id, windowPoint, modifiers));
}

void HeadlessDisplay::InjectMouseButton(WindowId id, POINT windowPoint, MouseButton button, bool down,
                                        unsigned modifiers)
{
    DisplayEvent event = PointerEvent(DisplayEvent::Kind::MouseButton, id, windowPoint, modifiers);
    event.button = button;
    event.down = down;
    InjectEvent(std::move(event));
}

void HeadlessDisplay::InjectClick(WindowId id, POINT windowPoint, MouseButton button)
{
    // X1 and X2 report no held button on release; the press always reports none.
    unsigned held = 0; // the release reports the button as held, as X and Win32 do
    if (button == MouseButton::Left)
        held = ModLeftButton;
    else if (button == MouseButton::Right)
        held = ModRightButton;
    else if (button == MouseButton::Middle)
        held = ModMiddleButton;
    // The move comes first, so the pointer is over the point before the press arrives.
    InjectMouseMove(id, windowPoint);
    InjectMouseButton(id, windowPoint, button, true);
    InjectMouseButton(id, windowPoint, button, false, held);
}

void HeadlessDisplay::InjectDoubleClick(WindowId id, POINT windowPoint)
{
    InjectMouseMove(id, windowPoint);
    // Down, up, down, up, one millisecond apart starting at the current time; even indices are
    // presses.
    const std::uint32_t start = Now();
    for (std::uint32_t press = 0; press < 4; ++press) {
        const bool down = press % 2 == 0;
        // A release reports the button as held, as X and Win32 do.
        DisplayEvent event = PointerEvent(DisplayEvent::Kind::MouseButton, id, windowPoint,
                                          down ? 0U : static_cast<unsigned>(ModLeftButton));
        event.button = MouseButton::Left;
        event.down = down;
        event.timeMs = start + press;
        InjectEvent(std::move(event));
    }
}

void HeadlessDisplay::InjectWheel(WindowId id, POINT windowPoint, int delta)
{
    // A positive delta turns away from the user; one notch is DISPLAY_WHEEL_DELTA. No modifiers
    // are reported.
    DisplayEvent event = PointerEvent(DisplayEvent::Kind::Wheel, id, windowPoint, 0);
    event.wheelDelta = delta;
    InjectEvent(std::move(event));
}

void HeadlessDisplay::InjectForeignClipboard(const std::vector<ClipboardItem>& items)
{
    std::lock_guard lock(m_mutex);
    // Another program's data replaces ours, so ClipboardData answers with these items from now on.
    // The ClipboardLost event names no window.
    m_clipboard = items;
    DisplayEvent event;
    event.kind = DisplayEvent::Kind::ClipboardLost;
    Enqueue(std::move(event));
}

std::optional<HeadlessDisplay::WindowState> HeadlessDisplay::Window(WindowId id) const
{
    std::lock_guard lock(m_mutex);
    const WindowState* window = Find(id);
    // A copy, so the caller reads it without holding the lock.
    return window ? std::optional(*window) : std::nullopt;
}

std::vector<WindowId> HeadlessDisplay::StackingOrder() const
{
    std::lock_guard lock(m_mutex);
    return m_stacking;
}

WindowId HeadlessDisplay::ActiveWindow() const
{
    std::lock_guard lock(m_mutex);
    return m_active;
}

WindowId HeadlessDisplay::PointerGrabWindow() const
{
    std::lock_guard lock(m_mutex);
    return m_grab;
}

int HeadlessDisplay::BeepCount() const
{
    std::lock_guard lock(m_mutex);
    return m_beeps;
}

std::optional<std::uint32_t> HeadlessDisplay::WindowPixel(WindowId id, int x, int y) const
{
    std::lock_guard lock(m_mutex);
    const WindowState* window = Find(id);
    // Coordinates are in the window's image; anything outside it, or an unknown window, gives
    // nullopt.
    if (!window || x < 0 || y < 0 || x >= window->width || y >= window->height)
        return std::nullopt;
    return window->pixels[static_cast<std::size_t>(y) * window->width + x];
}

std::uint32_t HeadlessDisplay::ScreenPixel(int x, int y) const
{
    std::lock_guard lock(m_mutex);
    return ScreenPixelLocked(x, y);
}

std::uint32_t HeadlessDisplay::ScreenPixelLocked(int x, int y) const
{
    // Searched from the top of the stacking order down. A hole in a window's shape lets the window
    // below show through, and with no window the desktop shows.
    for (auto it = m_stacking.rbegin(); it != m_stacking.rend(); ++it) {
        const WindowState& window = m_windows.at(*it);
        if (OnScreen(window) && Contains(window.desc.screenRect, x, y))
            if (const auto pixel = ShownPixel(window, x - window.desc.screenRect.left, y - window.desc.screenRect.top))
                return *pixel;
    }
    return DESKTOP_COLOR;
}

bool HeadlessDisplay::OnScreen(const WindowState& window) { return window.visible && !window.iconic; }

std::optional<std::uint32_t> HeadlessDisplay::ShownPixel(const WindowState& window, int x, int y)
{
    // Outside the shape gives nullopt, so lower windows show. Inside the shape but beyond the
    // presented image gives 0.
    if (!ShapeCovers(window.shape, x, y))
        return std::nullopt;
    if (x < window.width && y < window.height)
        return window.pixels[static_cast<std::size_t>(y) * window.width + x];
    return 0; // a window's area that was never presented
}

// Window by window from the bottom up, each over what lies below it: the same picture as asking
// ScreenPixel for every pixel, at the cost of the windows' areas instead of the screen's area
// times the number of windows (a screenshot holds up the thread that takes it).
std::vector<std::uint32_t> HeadlessDisplay::ComposeScreenLocked() const
{
    const int width = m_screen.right - m_screen.left;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * (m_screen.bottom - m_screen.top),
                                      DESKTOP_COLOR);
    for (const WindowId id : m_stacking) {
        const WindowState& window = m_windows.at(id);
        if (!OnScreen(window))
            continue;
        const RECT& r = window.desc.screenRect;
        // Only the part of the window inside the screen is visited. A window at {1000, 700, 1100,
        // 800} on a 1024x768 screen covers x 1000 to 1023 and y 700 to 767. Windows higher in the
        // order overwrite lower ones.
        for (LONG y = std::max(r.top, m_screen.top); y < std::min(r.bottom, m_screen.bottom); ++y)
            for (LONG x = std::max(r.left, m_screen.left); x < std::min(r.right, m_screen.right); ++x)
                if (const auto pixel = ShownPixel(window, x - r.left, y - r.top))
                    pixels[static_cast<std::size_t>(y - m_screen.top) * width + (x - m_screen.left)] = *pixel;
    }
    return pixels;
}

void HeadlessDisplay::SetScreenRect(const RECT& screen, const RECT& workArea)
{
    std::lock_guard lock(m_mutex);
    // The work area is stored as given, without a check that it lies inside the screen.
    m_screen = screen;
    m_workArea = workArea;
}

bool HeadlessDisplay::SaveWindowPng(WindowId id, const std::filesystem::path& path) const
{
    std::lock_guard lock(m_mutex);
    const WindowState* window = Find(id);
    // An unknown window, or one never presented and so of size 0, writes nothing. The stride is
    // width times four bytes.
    if (!window || window->width <= 0 || window->height <= 0)
        return false;
    return WritePngFile(path, window->width, window->height, window->pixels.data(),
                        static_cast<std::ptrdiff_t>(window->width * sizeof(std::uint32_t)));
}

bool HeadlessDisplay::SaveScreenPng(const std::filesystem::path& path) const
{
    std::lock_guard lock(m_mutex);
    const int width = m_screen.right - m_screen.left, height = m_screen.bottom - m_screen.top;
    if (width <= 0 || height <= 0)
        return false;
    // Composed under the same lock, so no window changes while the picture is taken.
    const std::vector<std::uint32_t> pixels = ComposeScreenLocked();
    return WritePngFile(path, width, height, pixels.data(), static_cast<std::ptrdiff_t>(width * sizeof(std::uint32_t)));
}

// SelectDisplay("headless") always creates a HeadlessDisplay, so the cast holds. The previous
// backend and its windows are replaced.
HeadlessDisplay& SelectHeadlessDisplay() { return static_cast<HeadlessDisplay&>(SelectDisplay("headless")); }
