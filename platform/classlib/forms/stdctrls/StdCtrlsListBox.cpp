/*
 * Implements the list box over the built-in list box window. Each property keeps a field and
 * forwards to the window when one exists; getters read the window while it exists and the field
 * otherwise. CreateWnd pushes the stored selection, top index, scroll width and virtual count into
 * a new window, and DestroyWnd reads them back, so they carry over when the window is recreated.
 * Ordinary items live in TItemWindowStrings, which drives the window through LIST_BOX_MESSAGES.
 * Virtual styles hold only a count and fetch text through OnData. Owner drawing arrives as
 * CN_DRAWITEM and CN_MEASUREITEM and reaches DrawItem and MeasureItem through PaintOwnerDrawnItem.
 */
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"

#include "platform/classlib/core/Colors.h"
#include "platform/classlib/forms/ControlFaces.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/winapi/controls/ComboBox.h"
#include "platform/winapi/controls/ListBox.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"

namespace detail = classlib_forms::detail;

namespace {

void DescribeListBox(TClassBuilder& c)
{
    c.Object("Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
    c.Integer("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight).Default(16);
    c.Integer("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex).Default(-1);
    c.Boolean("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false);
    c.Enum("Style", ListBoxStyleTypeInfo(), &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard);
    c.Boolean("IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight).Default(false);
    c.Event("OnDrawItem", &TCustomListBox::OnDrawItem, &TCustomListBox::SetOnDrawItem);
    c.Event("OnMeasureItem", &TCustomListBox::OnMeasureItem, &TCustomListBox::SetOnMeasureItem);
    c.Event("OnData", &TCustomListBox::OnData, &TCustomListBox::SetOnData);
}

// The list box's message set that TItemWindowStrings uses for adding, removing, counting and
// reading items and their data.
constexpr TItemMessages LIST_BOX_MESSAGES{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
                                          LB_GETTEXT,   LB_GETTEXTLEN,   LB_GETITEMDATA,  LB_SETITEMDATA};

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TCustomListBox, TWinControl, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TListBox, TCustomListBox, ComponentCreator<TListBox>, DescribeListBox)

TOwnerDrawState OwnerDrawStateOf(UINT itemState)
{
    // Each ODS_* bit found in itemState adds its matching flag; bits not listed here are dropped.
    TOwnerDrawState state;
    const std::pair<UINT, TOwnerDrawStateFlag> bits[] = {
        {ODS_SELECTED, odSelected},        {ODS_GRAYED, odGrayed}, {ODS_DISABLED, odDisabled},
        {ODS_CHECKED, odChecked},          {ODS_FOCUS, odFocused}, {ODS_DEFAULT, odDefault},
        {ODS_COMBOBOXEDIT, odComboBoxEdit}};
    for (const auto& [bit, flag] : bits)
        if (itemState & bit)
            state.Include(flag);
    return state;
}

const TTypeInfo& ListBoxStyleTypeInfo()
{
    // The names are in TListBoxStyle order, the same order CreateParams uses to index its style
    // table.
    static const TTypeInfo info = EnumerationTypeInfo(
        "TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"});
    return info;
}

namespace {

// A list that drops down (a combo's, or a pop-up list under an editor) marks its chosen item as a
// look's menus do, with the look's edge; every other focused item gets the focus rectangle.
void DrawFocusMark(const DRAWITEMSTRUCT& item, bool selected)
{
    // A WS_POPUP list counts as dropping down even when it is not a combo's own list.
    const bool dropsDown = item.CtlType == ODT_COMBOBOX ||
                           (static_cast<DWORD>(GetWindowLongA(item.hwndItem, GWL_STYLE)) & WS_POPUP) != 0;
    // Look colours are asked for only for a selected item in a list that drops down. If the look
    // has no SelectionEdge, the plain focus rectangle is drawn.
    const std::optional<TControlLookColors> look = selected && dropsDown ? ControlLookColors(item.hwndItem)
                                                                         : std::nullopt;
    if (look && look->SelectionEdge) {
        (void)FrameRect(item.hDC, &item.rcItem, GdiObject<HBRUSH>(CreateSolidBrush(*look->SelectionEdge)).Get());
        return;
    }
    (void)DrawFocusRect(item.hDC, &item.rcItem);
}

} // namespace

namespace classlib_forms::detail {

void PaintOwnerDrawnItem(TCanvas& canvas, const TControl& control, const DRAWITEMSTRUCT& item,
                         const std::function<void(int, TRect, TOwnerDrawState)>& draw)
{
    // Control colours are set first, and selection then overrides them with the look's highlight
    // colours.
    const TOwnerDrawState state = OwnerDrawStateOf(item.itemState);
    canvas.SetHandle(item.hDC);
    canvas.Font()->Assign(control.Font());
    canvas.Brush()->SetColor(control.Color());
    if (state.Contains(odSelected)) {
        canvas.Brush()->SetColor(ColorInLook(item.hwndItem, clHighlight));
        canvas.Font()->SetColor(ColorInLook(item.hwndItem, clHighlightText));
    }
    // itemID arrives as -1 when there is no item to draw, for example an empty list taking focus;
    // then only the background is filled.
    if (static_cast<int>(item.itemID) >= 0)
        draw(static_cast<int>(item.itemID), item.rcItem, state);
    else
        canvas.FillRect(item.rcItem);
    // The focus mark is drawn after the item so that it sits on top.
    if (state.Contains(odFocused))
        DrawFocusMark(item, state.Contains(odSelected));
    // The DC belongs to the WM_DRAWITEM sender, so it is detached rather than kept.
    canvas.SetHandle(nullptr);
}

// The returned brush handle is the answer to a WM_CTLCOLOR* message. The brush belongs to the
// caller, so it outlives this call.
LRESULT ControlColors(const TControl& control, TBrush& brush, HDC dc)
{
    (void)SetTextColor(dc, ColorToRGB(control.Font()->Color()));
    (void)SetBkColor(dc, ColorToRGB(control.Color()));
    brush.SetColor(control.Color());
    return reinterpret_cast<LRESULT>(brush.Handle());
}

} // namespace classlib_forms::detail

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner), m_items(std::make_unique<TItemWindowStrings>(*this, LIST_BOX_MESSAGES)),
      m_canvas(std::make_unique<TCanvas>())
{
    // The window reports clicks and double clicks itself (LBN_SELCHANGE, LBN_DBLCLK).
    SetControlStyle(TControlStyle{csSetCaption, csOpaque});
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetParentColor(false);
}

TCustomListBox::~TCustomListBox() = default;

LRESULT TCustomListBox::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Send is const while Handle() is not, hence the const_cast.
    return SendMessageA(const_cast<TCustomListBox*>(this)->Handle(), message, wParam, lParam);
}

void TCustomListBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    RegisterListBoxClass();
    CreateSubClass(params, "ListBox");
    // Indexed by m_style. lbStandard adds nothing, and both virtual styles add LBS_NODATA on top
    // of fixed owner-draw.
    const DWORD styles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWFIXED | LBS_NODATA,
                            LBS_OWNERDRAWFIXED | LBS_NODATA};
    params.Style |= WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | styles[m_style] |
                    (m_sorted ? LBS_SORT : 0) | (m_integralHeight ? 0 : LBS_NOINTEGRALHEIGHT);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateWnd()
{
    TWinControl::CreateWnd();
    const HWND window = Handle();
    // The class library names a child by its handle, so that WM_MEASUREITEM finds its way back.
    (void)SetWindowLongPtrA(window, GWLP_ID, reinterpret_cast<LONG_PTR>(window));
    (void)Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    // A standard list sizes its own items, so only owner-drawn styles get ItemHeight.
    if (m_style != lbStandard)
        (void)Send(LB_SETITEMHEIGHT, 0, m_itemHeight);
    // A virtual list has no strings to copy, only a count.
    if (IsVirtual())
        (void)Send(LB_SETCOUNT, static_cast<WPARAM>(m_count));
    else
        m_items->WindowCreated();
    // The view first, then the selection, which scrolls itself into it: an item chosen before the
    // window was made is shown.
    (void)Send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_scrollWidth));
    (void)Send(LB_SETTOPINDEX, static_cast<WPARAM>(m_topIndex));
    (void)Send(LB_SETCURSEL, static_cast<WPARAM>(m_itemIndex));
}

void TCustomListBox::DestroyWnd()
{
    // These values are saved before the window goes, so CreateWnd can restore them.
    m_itemIndex = ItemIndex();
    m_topIndex = TopIndex();
    if (IsVirtual())
        m_count = Count();
    else
        m_items->WindowDestroying();
    TWinControl::DestroyWnd();
}

void TCustomListBox::SetItems(TStrings* items)
{
    if (items)
        m_items->Assign(*items);
}

int TCustomListBox::ItemIndex() const { return HandleAllocated() ? static_cast<int>(Send(LB_GETCURSEL)) : m_itemIndex; }

void TCustomListBox::SetItemIndex(int index)
{
    m_itemIndex = index;
    if (HandleAllocated())
        (void)Send(LB_SETCURSEL, static_cast<WPARAM>(index));
}

void TCustomListBox::Loaded()
{
    TWinControl::Loaded();
    // Once loading is done, a selection stored during loading is sent again to a window that
    // already exists.
    if (HandleAllocated() && m_itemIndex >= 0)
        (void)Send(LB_SETCURSEL, static_cast<WPARAM>(m_itemIndex));
}

int TCustomListBox::Count() const
{
    if (!IsVirtual())
        return m_items->Count();
    return HandleAllocated() ? static_cast<int>(Send(LB_GETCOUNT)) : m_count;
}

void TCustomListBox::SetCount(int count)
{
    // A non-virtual list's count follows its items, so setting it directly throws.
    if (!IsVirtual())
        throw EInvalidOperation(Format("Listbox (%s) style must be virtual in order to set Count", {Name()}));
    m_count = count;
    if (HandleAllocated())
        (void)Send(LB_SETCOUNT, static_cast<WPARAM>(count));
}

void TCustomListBox::Clear()
{
    // A virtual list is cleared by dropping its count to 0.
    if (IsVirtual())
        SetCount(0);
    else
        m_items->Clear();
}

void TCustomListBox::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    // LBS_SORT takes effect only when the window is created, so a live window is rebuilt.
    m_items->SetSorted(sorted);
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle style)
{
    if (style == m_style)
        return;
    // DestroyWnd saves the selection and top index. The window is remade at once only if the
    // parent has one; otherwise it is made later when needed.
    if (HandleAllocated())
        DestroyWnd();
    m_style = style;
    if (Parent() && Parent()->HandleAllocated())
        HandleNeeded();
}

void TCustomListBox::SetIntegralHeight(bool integral)
{
    if (integral == m_integralHeight)
        return;
    m_integralHeight = integral;
    if (HandleAllocated())
        RecreateWnd();
}

int TCustomListBox::ItemHeight() const
{
    return HandleAllocated() ? static_cast<int>(Send(LB_GETITEMHEIGHT)) : m_itemHeight;
}

void TCustomListBox::SetItemHeight(int height)
{
    // Zero or negative heights are ignored and the previous height is kept.
    if (height <= 0)
        return;
    m_itemHeight = height;
    // Only owner-drawn windows are told the height; m_itemHeight is still stored for later.
    if (HandleAllocated() && m_style != lbStandard) {
        (void)Send(LB_SETITEMHEIGHT, 0, height);
        Invalidate();
    }
}

int TCustomListBox::TopIndex() const { return HandleAllocated() ? static_cast<int>(Send(LB_GETTOPINDEX)) : m_topIndex; }

void TCustomListBox::SetTopIndex(int index)
{
    // With a window, only the window is updated; DestroyWnd copies its value back into m_topIndex.
    if (HandleAllocated())
        (void)Send(LB_SETTOPINDEX, static_cast<WPARAM>(index));
    else
        m_topIndex = index;
}

int TCustomListBox::ScrollWidth() const
{
    return HandleAllocated() ? static_cast<int>(Send(LB_GETHORIZONTALEXTENT)) : m_scrollWidth;
}

void TCustomListBox::SetScrollWidth(int width)
{
    m_scrollWidth = width;
    if (HandleAllocated())
        (void)Send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width));
}

int TCustomListBox::ItemAtPos(TPoint point, bool existing) const
{
    // Points outside the client area give -1. Otherwise items are tested from the top visible one.
    // A miss gives -1 when existing is true, or Count (one past the last item) when it is false.
    const TRect client = ClientRect();
    if (!PtInRect(&client, point))
        return -1;
    const int count = Count();
    for (int index = TopIndex(); index < count; ++index) {
        const TRect rect = ItemRect(index);
        if (PtInRect(&rect, point))
            return index;
    }
    return existing ? -1 : count;
}

TRect TCustomListBox::ItemRect(int index) const
{
    TRect rect{};
    (void)Send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

std::string TCustomListBox::ItemText(int index) const
{
    // A virtual list has no stored strings, so each text is asked for through OnData.
    if (!IsVirtual())
        return m_items->Strings(index);
    std::string text;
    m_onData(const_cast<TCustomListBox*>(this), index, text);
    return text;
}

void TCustomListBox::DrawItem(int index, TRect rect, TOwnerDrawState state)
{
    // An assigned OnDrawItem replaces the default drawing entirely.
    if (m_onDrawItem.Assigned()) {
        m_onDrawItem(this, index, rect, state);
        return;
    }
    m_canvas->FillRect(rect);
    // The index check skips the text for a row beyond the list, such as one for a count that has
    // since shrunk.
    if (index < Count())
        m_canvas->TextOut(rect.left + 2, rect.top, ItemText(index));
}

// height arrives preset to ItemHeight; the handler may change it.
void TCustomListBox::MeasureItem(int index, int& height) { m_onMeasureItem(this, index, height); }

void TCustomListBox::DrawItemMessage(const DRAWITEMSTRUCT& draw)
{
    detail::PaintOwnerDrawnItem(*m_canvas, *this, draw,
                                [this](int index, TRect rect, TOwnerDrawState state) { DrawItem(index, rect, state); });
}

void TCustomListBox::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CN_COMMAND:
        // Selection changes become Click and double clicks become DblClick; the notification is
        // not passed on to the base class.
        if (HIWORD(message.WParam) == LBN_SELCHANGE)
            Click();
        else if (HIWORD(message.WParam) == LBN_DBLCLK)
            DblClick();
        return;
    case CN_DRAWITEM:
        DrawItemMessage(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
        message.Result = TRUE;
        return;
    case CN_MEASUREITEM: {
        auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
        // Example: with ItemHeight 16 and a handler that leaves height alone, the item is measured
        // as 16 pixels high.
        int height = m_itemHeight;
        MeasureItem(static_cast<int>(measure.itemID), height);
        measure.itemHeight = static_cast<UINT>(height);
        message.Result = TRUE;
        return;
    }
    case CN_CTLCOLORLISTBOX:
        message.Result = detail::ControlColors(*this, m_brush, reinterpret_cast<HDC>(message.WParam));
        return;
    case CM_FONTCHANGED:
        // The window gets the new font with a redraw, and the base Dispatch then still runs.
        if (HandleAllocated())
            (void)Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
        TWinControl::Dispatch(message);
        return;
    default:
        TWinControl::Dispatch(message);
    }
}
