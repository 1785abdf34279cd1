/*
 * Implements a status bar window class. The ControlInstance subclass keeps each part's text, its
 * right edge and the simple-mode state, and Handle passes each message to a helper below.
 * SB_SETPARTS and SB_SETTEXTA change the stored parts and invalidate the bar. Painting then walks
 * the parts in order, drawing each border and then either its text or an owner-draw request, and
 * draws the size grip last. WM_CREATE and WM_SIZE dock the bar to its parent through Reposition,
 * which is guarded against the WM_SIZE its own SetWindowPos sends. Simple mode shows one
 * full-width part held apart from the others.
 */
#include "platform/winapi/controls/StatusBar.h"

#include "platform/winapi/controls/ThemeHandle.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/ControlInstance.h"
#include "platform/winapi/user/ControlPaint.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The classic metrics: no border left and right, two pixels above the parts and between them.
constexpr int VERTICAL_BORDER = 2;
// Gap between neighbouring parts; PartRect adds it to the previous part's right edge, and
// SB_GETBORDERS reports it.
constexpr int PART_GAP = 2;
// Horizontal padding inside a part before its text starts.
constexpr int TEXT_INSET = 3;
// SetParts rejects any count above this.
constexpr int MAX_PARTS = 256;

// `type` holds the SBT_* flags from the high byte of SB_SETTEXTA's wParam. An owner-draw part
// keeps lParam in `ownerData` and has empty text; every other part has `ownerData` zero.
struct PartText {
    std::string text;
    UINT type = 0;
    LPARAM ownerData = 0;
};

struct StatusBar final : ControlInstance {
    explicit StatusBar(HWND window) : ControlInstance(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

    // One right edge per part, in client coordinates; any negative value means the part runs to
    // the client's right edge. The bar starts as one full-width part, and SetParts keeps `parts`
    // the same length as this vector.
    std::vector<int> rights{-1};
    std::vector<PartText> parts{1};
    // Text of the single simple-mode part, addressed by SB_SIMPLEID. It is kept apart from
    // `parts`, so switching modes does not lose the texts of the other parts.
    PartText simple;
    bool simpleMode = false;
    // Set by SB_SETMINHEIGHT and used by BarHeight, so it takes effect at the next Reposition.
    int minHeight = 0;
    HFONT font = nullptr;
    // True only while Reposition's own SetWindowPos runs.
    bool positioning = false;
};

// A null font (never set, or set to null by WM_SETFONT) falls back to the stock GUI font.
HFONT FontOf(const StatusBar& bar)
{
    return bar.font ? bar.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool HasGrip(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & SBARS_SIZEGRIP) != 0; }

int GripSize() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT ClientOf(HWND window)
{
    RECT client{};
    (void)GetClientRect(window, &client);
    return client;
}

// The left edge is the previous part's right edge, with negative values and overruns clamped to
// the client, plus PART_GAP. Example: client.right 300 and rights {100, -1} give part 0 =
// {0,2,100,b} and part 1 = {102,2,300,b}. For rights {200,150}, part 1's left is 202, and
// min(left,right) turns that into the empty rect {150,2,150,b} instead of an inverted one. In
// simple mode the index is ignored; otherwise it must be below rights.size().
RECT PartRect(const StatusBar& bar, int index)
{
    const RECT client = ClientOf(bar.Window());
    if (bar.simpleMode)
        return RECT{0, VERTICAL_BORDER, client.right, client.bottom};
    const auto at = static_cast<std::size_t>(index);
    const int left =
        index == 0 ? 0 : std::min(bar.rights[at - 1] < 0 ? client.right : bar.rights[at - 1], client.right) + PART_GAP;
    const int right = bar.rights[at] < 0 ? client.right : std::min(bar.rights[at], client.right);
    return RECT{std::min(left, right), VERTICAL_BORDER, right, client.bottom};
}

// Measures on a screen DC. The guard's scope restores the previous font before the DC is released.
int TextHeight(const StatusBar& bar)
{
    TEXTMETRICA metrics{};
    const HDC dc = GetDC(nullptr);
    {
        const SelectionGuard font(dc, FontOf(bar));
        (void)GetTextMetricsA(dc, &metrics);
    }
    (void)ReleaseDC(nullptr, dc);
    return metrics.tmHeight;
}

// Example: tmHeight 13 gives 13+4+3 = 20, but minHeight 30 gives 30+4 = 34, which wins.
int BarHeight(const StatusBar& bar)
{
    return std::max(TextHeight(bar) + 2 * VERTICAL_BORDER + 3, bar.minHeight + 2 * VERTICAL_BORDER);
}

// Docks the bar at its parent's top or bottom edge across the parent's width, as CCS_* ask.
void Reposition(StatusBar& bar)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongA(bar.Window(), GWL_STYLE));
    const HWND parent = GetParent(bar.Window());
    // With CCS_NORESIZE or no parent the bar keeps its own size. `positioning` stops the WM_SIZE
    // sent by SetWindowPos below from starting this again.
    if ((style & CCS_NORESIZE) != 0 || !parent || bar.positioning)
        return;
    RECT parentClient{};
    (void)GetClientRect(parent, &parentClient);
    RECT own{};
    (void)GetWindowRect(bar.Window(), &own);
    // The current origin is turned into the parent's client coordinates, so CCS_NOPARENTALIGN
    // keeps the bar where it is and changes only its height.
    POINT origin{own.left, own.top};
    (void)ScreenToClient(parent, &origin);
    const int height = BarHeight(bar);
    int x = origin.x;
    int y = origin.y;
    int width = own.right - own.left;
    if ((style & CCS_NOPARENTALIGN) == 0) {
        x = 0;
        width = parentClient.right;
        // Masking with CCS_BOTTOM keeps all of its bits, so only a style whose masked bits equal
        // exactly CCS_TOP docks at the top. Every other combination, including none, docks at the
        // bottom.
        y = (style & CCS_BOTTOM) == CCS_TOP ? 0 : parentClient.bottom - height;
    }
    bar.positioning = true;
    (void)SetWindowPos(bar.Window(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    bar.positioning = false;
}

// Text, with a tab before the part centred and two tabs before the part right-aligned.
void DrawPartText(HDC dc, const std::string& text, RECT area)
{
    // The pieces between tabs take these alignments in turn. "a\tb\tc" draws a left, b centred and
    // c right, and "\t\tc" draws only c, right-aligned. Anything after a third tab is dropped,
    // because the loop ends after the third piece.
    static constexpr UINT ALIGNMENTS[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    // Inset horizontally only; DT_VCENTER centres vertically.
    InflateRect(&area, -TEXT_INSET, 0);
    std::size_t start = 0;
    for (UINT alignment : ALIGNMENTS) {
        const std::size_t tab = text.find('\t', start);
        const std::string piece = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (!piece.empty())
            (void)DrawTextA(dc, piece.c_str(), static_cast<int>(piece.size()), &area,
                            alignment | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (tab == std::string::npos)
            return;
        start = tab + 1;
    }
}

// False when the parent destroyed the bar as it drew the part.
[[nodiscard]] bool DrawOwnerPart(const StatusBar& bar, HDC dc, int index, const PartText& part, RECT area)
{
    // Only the fields the parent needs are filled; itemData carries the value given with
    // SBT_OWNERDRAW.
    DRAWITEMSTRUCT item{};
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(bar.Window()));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = bar.Window();
    item.hDC = dc;
    item.rcItem = area;
    item.itemData = static_cast<ULONG_PTR>(part.ownerData);
    // `stands` is false when the parent destroyed the bar during the call; the caller must then
    // stop using `bar`.
    return bar.SendToParent(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)).stands;
}

// The part's border, and `area` moved inside it: the classic sunken (or raised) edge, or, under a
// style, the flat pane with its divider (`besideGrip`: the pane next to the gripper has none).
void DrawPartBorder(HTHEME theme, HDC dc, UINT type, bool besideGrip, RECT& area)
{
    // SBT_NOBORDERS leaves `area` whole, so the text uses the full part.
    if ((type & SBT_NOBORDERS) != 0)
        return;
    if (!theme) {
        (void)DrawEdge(dc, &area, (type & SBT_POPOUT) != 0 ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        return;
    }
    (void)DrawThemeBackground(theme, dc, besideGrip ? SP_GRIPPERPANE : SP_PANE, 1, &area, nullptr);
    (void)InflateRect(&area, -1, -1);
}

// One part of the bar, themed when `theme` is open.
struct PartPaint {
    HTHEME theme;
    int index;
    bool besideGrip;
};

// False when the parent destroyed the bar as it drew the part.
[[nodiscard]] bool DrawPart(const StatusBar& bar, HDC dc, const PartPaint& paint, const PartText& part, RECT area)
{
    // The border goes first because it shrinks `area` to the space left for the content.
    DrawPartBorder(paint.theme, dc, part.type, paint.besideGrip, area);
    if ((part.type & SBT_OWNERDRAW) != 0)
        return DrawOwnerPart(bar, dc, paint.index, part, area);
    // The saved state restores the clip region on return, so one part's clip never limits the next
    // part.
    const SavedDC saved(dc);
    (void)IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    DrawPartText(dc, part.text, area);
    return true;
}

void DrawGrip(HTHEME theme, HWND window, HDC dc)
{
    const RECT client = ClientOf(window);
    // A square at the bottom-right corner, as wide as a vertical scroll bar; HitTest uses the same
    // square.
    RECT grip{client.right - GripSize(), client.bottom - GripSize(), client.right, client.bottom};
    if (theme)
        (void)DrawThemeBackground(theme, dc, SP_GRIPPER, 1, &grip, nullptr);
    else
        (void)DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void Paint(const StatusBar& bar, HDC dc)
{
    // WM_ERASEBKGND does nothing, so this fill is the bar's only background.
    RECT client = ClientOf(bar.Window());
    (void)FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // The handle is null when no visual style applies, and the drawing helpers then take the
    // classic path.
    const winapi_controls::detail::ThemeHandle theme(bar.Window(), L"STATUS");
    const bool grip = HasGrip(bar.Window());
    // Undoes the font, background mode and text colour on every return, including the early ones
    // after an owner-drawn part.
    const SavedDC saved(dc);
    (void)SelectObject(dc, FontOf(bar));
    (void)SetBkMode(dc, TRANSPARENT);
    (void)SetTextColor(dc, GetSysColor(IsWindowEnabled(bar.Window()) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (bar.simpleMode) {
        // In simple mode an owner-drawn part reports SB_SIMPLEID as its item; PartRect ignores the
        // index.
        if (!DrawPart(bar, dc, {theme.Get(), static_cast<int>(SB_SIMPLEID), grip}, bar.simple, PartRect(bar, 0)))
            return;
    } else {
        const int count = static_cast<int>(bar.parts.size());
        for (int i = 0; i < count; ++i)
            if (!DrawPart(bar, dc, {theme.Get(), i, grip && i == count - 1}, bar.parts[static_cast<std::size_t>(i)],
                          PartRect(bar, i)))
                return;
    }
    // The grip is drawn after the parts so it lies over the last part's corner.
    if (grip)
        DrawGrip(theme.Get(), bar.Window(), dc);
}

// The low byte of wParam picks the part, leaving the high byte free for SBT_* flags. SB_SIMPLEID
// always addresses the simple text, whatever the mode; any other index past the current parts
// gives null.
PartText* PartAt(StatusBar& bar, WPARAM index)
{
    if ((index & 0xFF) == SB_SIMPLEID)
        return &bar.simple;
    return (index & 0xFF) < bar.parts.size() ? &bar.parts[index & 0xFF] : nullptr;
}

LRESULT SetText(StatusBar& bar, WPARAM wParam, LPARAM lParam)
{
    PartText* part = PartAt(bar, wParam);
    if (!part)
        return FALSE;
    // Example: wParam = 1 | SBT_POPOUT stores SBT_POPOUT on part 1, which is then drawn raised.
    part->type = static_cast<UINT>(wParam & 0xFF00);
    part->ownerData = (part->type & SBT_OWNERDRAW) != 0 ? lParam : 0;
    // A null lParam clears the text instead of reading from it.
    part->text = (part->type & SBT_OWNERDRAW) == 0 && lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    (void)InvalidateRect(bar.Window(), nullptr, TRUE);
    return TRUE;
}

LRESULT GetText(StatusBar& bar, WPARAM index, LPARAM buffer)
{
    const PartText* part = PartAt(bar, index);
    if (!part)
        return 0;
    // An owner-drawn part answers with its data instead of the packed length.
    if ((part->type & SBT_OWNERDRAW) != 0)
        return part->ownerData;
    if (buffer)
        std::memcpy(reinterpret_cast<char*>(buffer), part->text.c_str(), part->text.size() + 1);
    // The length goes in the low word and the SBT_* flags in the high word. Example: "Ready" with
    // SBT_POPOUT gives length 5 with SBT_POPOUT above it.
    return MAKELONG(static_cast<WORD>(part->text.size()), static_cast<WORD>(part->type));
}

LRESULT SetParts(StatusBar& bar, WPARAM count, LPARAM rights)
{
    // On rejection the existing parts are left unchanged.
    if (count == 0 || count > MAX_PARTS || !rights)
        return FALSE;
    const int* given = reinterpret_cast<const int*>(rights);
    bar.rights.assign(given, given + count);
    // Texts of the parts that remain are kept, new parts start empty, and shrinking drops the
    // rest.
    bar.parts.resize(count);
    (void)InvalidateRect(bar.Window(), nullptr, TRUE);
    return TRUE;
}

LRESULT GetParts(const StatusBar& bar, WPARAM count, LPARAM rights)
{
    if (rights) {
        // At most `count` edges are copied, but the total number of parts is returned either way.
        const std::size_t copied = std::min<std::size_t>(count, bar.rights.size());
        std::copy_n(bar.rights.begin(), copied, reinterpret_cast<int*>(rights));
    }
    return static_cast<LRESULT>(bar.rights.size());
}

LRESULT GetRect(const StatusBar& bar, WPARAM index, LPARAM rect)
{
    // In simple mode any index is accepted and yields the single full-width rect.
    if (!rect || (!bar.simpleMode && index >= bar.parts.size()))
        return FALSE;
    *reinterpret_cast<RECT*>(rect) = PartRect(bar, static_cast<int>(index));
    return TRUE;
}

// The grip sizes the top-level window when that window can be sized and is not maximised.
bool GripSizesParent(HWND window)
{
    // `root != window` keeps a top-level status bar from claiming to size itself.
    const HWND root = GetAncestor(window, GA_ROOT);
    return HasGrip(window) && root && root != window && (GetWindowLongA(root, GWL_STYLE) & WS_THICKFRAME) != 0 &&
           !IsZoomed(root);
}

LRESULT HitTest(HWND window, LPARAM lParam)
{
    // WM_NCHITTEST gives screen coordinates; the grip square is in client coordinates.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    (void)ScreenToClient(window, &point);
    const RECT client = ClientOf(window);
    const RECT grip{client.right - GripSize(), client.bottom - GripSize(), client.right, client.bottom};
    // HTBOTTOMRIGHT makes the press arrive as WM_NCLBUTTONDOWN, which Handle forwards to the root
    // window.
    if (GripSizesParent(window) && PtInRect(&grip, point))
        return HTBOTTOMRIGHT;
    return DefWindowProcA(window, WM_NCHITTEST, 0, lParam);
}

} // namespace

LRESULT StatusBar::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = Window();
    switch (message) {
    case WM_CREATE:
        // The creation text becomes part 0's text.
        if (const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam); create->lpszName)
            parts[0].text = create->lpszName;
        Reposition(*this);
        return 0;
    case WM_SIZE:
        Reposition(*this);
        (void)InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // For WM_PRINTCLIENT, wParam carries the DC to draw into.
        return PaintControl(window, reinterpret_cast<HDC>(wParam), [&](HDC dc) { Paint(*this, dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
        (void)InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is WM_SETFONT's redraw flag. The bar is not re-docked for the new
        // height until its next WM_SIZE.
        if (LOWORD(static_cast<DWORD_PTR>(lParam)) != 0)
            (void)InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font);
    case WM_SETTEXT:
        parts[0].text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // WM_SETTEXT always makes part 0 a text part; DefWindowProcA also stores the window text.
        parts[0].type &= ~SBT_OWNERDRAW;
        (void)InvalidateRect(window, nullptr, TRUE);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCHITTEST:
        return HitTest(window, lParam);
    case WM_NCLBUTTONDOWN:
        if (wParam == static_cast<WPARAM>(HTBOTTOMRIGHT))
            return SendMessageA(GetAncestor(window, GA_ROOT), message, wParam, lParam);
        return DefWindowProcA(window, message, wParam, lParam);
    case SB_SETTEXTA:
        return SetText(*this, wParam, lParam);
    case SB_GETTEXTA:
        return GetText(*this, wParam, lParam);
    case SB_GETTEXTLENGTHA:
        // With a null buffer GetText only returns the packed length and type.
        return GetText(*this, wParam, 0);
    case SB_SETPARTS:
        return SetParts(*this, wParam, lParam);
    case SB_GETPARTS:
        return GetParts(*this, wParam, lParam);
    case SB_GETBORDERS:
        // Horizontal border, vertical border, then the gap between parts.
        if (lParam) {
            int* borders = reinterpret_cast<int*>(lParam);
            borders[0] = 0;
            borders[1] = VERTICAL_BORDER;
            borders[2] = PART_GAP;
        }
        return TRUE;
    case SB_SETMINHEIGHT:
        minHeight = static_cast<int>(wParam);
        return 0;
    case SB_SIMPLE:
        // Any non-zero wParam turns simple mode on; the multi-part texts stay stored.
        simpleMode = wParam != 0;
        (void)InvalidateRect(window, nullptr, TRUE);
        return 0;
    case SB_ISSIMPLE:
        return simpleMode ? TRUE : FALSE;
    case SB_GETRECT:
        return GetRect(*this, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// CS_HREDRAW and CS_VREDRAW repaint the whole bar on every size change, since part rects and the
// grip depend on its width.
void RegisterStatusBarClass()
{
    (void)RegisterControlInstanceClass<StatusBar>(STATUSCLASSNAMEA, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}
