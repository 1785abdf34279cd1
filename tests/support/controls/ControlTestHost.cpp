/*
 * Builds the fixture's host window on the headless display and gathers what its child controls
 * send it in one process-wide record. HostProc appends scroll messages and WM_NOTIFY to the
 * record's notes, copies each DRAWITEMSTRUCT, and answers WM_NOTIFY through the test's callback.
 * SetUp clears the record after its first pump, and TearDown clears it again, so each test sees
 * only its own traffic and answer. The input helpers hand mouse work to MouseInput and keys to the
 * display, on the host's screen.
 */
#include "ControlTestHost.h"

#include "tests/support/windows/HeadlessWindows.h"

#include <utility>

namespace {

constexpr const char* HOST_CLASS = "ControlTestHost";

// Notes and draw items are kept in arrival order; answer is empty until a test sets one.
struct HostRecord {
    std::vector<ParentNote> notes;
    std::vector<DRAWITEMSTRUCT> drawItems;
    std::function<LRESULT(NMHDR*)> answer;
};

// The window procedure is a plain function, so what it records lives here.
HostRecord& Record()
{
    static HostRecord record;
    return record;
}

ParentNote NotifyNote(NMHDR* header, LRESULT answer)
{
    // pos, stage and item start at 0; only the fields the message carries are filled in below.
    ParentNote note{WM_NOTIFY, header->code, 0, 0, 0, answer};
    // Only custom draw carries a stage and item, so any other notification code keeps both at 0.
    if (header->code == NM_CUSTOMDRAW) {
        const auto* draw = reinterpret_cast<const NMCUSTOMDRAW*>(header);
        note.stage = draw->dwDrawStage;
        note.item = draw->dwItemSpec;
    }
    return note;
}

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HostRecord& record = Record();
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The low word of wParam is the scroll request and the high word is the thumb position,
        // e.g. SB_THUMBTRACK at 40 gives code SB_THUMBTRACK, pos 40.
        record.notes.push_back({message, LOWORD(wParam), HIWORD(wParam), 0, 0, 0});
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // With no callback set, every notification is answered 0; the answer is recorded either
        // way.
        const LRESULT answer = record.answer ? record.answer(header) : 0;
        record.notes.push_back(NotifyNote(header, answer));
        return answer;
    }
    case WM_DRAWITEM:
        record.drawItems.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        // TRUE tells the control the item was handled; the struct is copied because lParam points
        // at the sender's data.
        return TRUE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void ControlTestHost::SetUp()
{
    m_display = &SelectHeadlessDisplay();
    m_host = MakeHostWindow(HOST_CLASS, HostProc, COLOR_BTNFACE, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                            {50, 50, 470, 370}, "Host");
    (void)SetForegroundWindow(m_host);
    Pump();
    // Drops what was recorded while the host was created and shown, and any answer callback a
    // previous test left in the static record.
    Record() = HostRecord{};
}

void ControlTestHost::TearDown()
{
    (void)ReleaseCapture();
    (void)DestroyWindow(m_host);
    // The record is static and outlives the fixture, so its notes and answer are cleared here for
    // the next test.
    Record() = HostRecord{};
    Pump();
}

HWND ControlTestHost::Control(const char* className, DWORD style, RECT rect, const char* text, int id)
{
    const HWND control = MakeChild(m_host, className, text, style, rect, id);
    // Pumping lets the control finish its creation messages before the test acts on it.
    Pump();
    return control;
}

void ControlTestHost::Pump() { PumpMessages(); }

void ControlTestHost::Click(HWND control, POINT client, MouseButton button)
{
    MouseInput(*m_display).Click(control, client, button);
}

void ControlTestHost::Press(HWND control, POINT client, bool down)
{
    MouseInput(*m_display).Press(control, client, down);
}

void ControlTestHost::Move(HWND control, POINT client) { MouseInput(*m_display).MoveHeld(control, client); }

void ControlTestHost::Drag(HWND control, POINT from, POINT to) { MouseInput(*m_display).Drag(control, from, to); }

void ControlTestHost::Key(unsigned virtualKey, unsigned modifiers)
{
    // Keys go to the host's top-level window, so they reach whichever of its children has the
    // focus.
    const WindowId id = TopLevelId(m_host);
    m_display->InjectKeyChord(id, virtualKey, modifiers, {});
    Pump();
}

std::uint32_t ControlTestHost::Shown(HWND control, POINT client) const
{
    return ShownPixel(*m_display, control, client);
}

std::uint32_t ControlTestHost::Rgb(COLORREF color) { return RgbOf(color); }

// Returns a filtered copy, so messages recorded later do not change a vector already returned.
std::vector<ParentNote> ControlTestHost::Notes(UINT message)
{
    std::vector<ParentNote> notes;
    for (const ParentNote& note : Record().notes)
        if (note.message == message)
            notes.push_back(note);
    return notes;
}

std::vector<UINT> ControlTestHost::NotifyCodes()
{
    std::vector<UINT> codes;
    for (const ParentNote& note : Notes(WM_NOTIFY))
        codes.push_back(note.code);
    return codes;
}

// A copy of the draw items, as taken from each WM_DRAWITEM.
std::vector<DRAWITEMSTRUCT> ControlTestHost::DrawItems() { return Record().drawItems; }

void ControlTestHost::ForgetNotes()
{
    Record().notes.clear();
    Record().drawItems.clear();
}

void ControlTestHost::AnswerNotify(std::function<LRESULT(NMHDR*)> answer) { Record().answer = std::move(answer); }
