/*
 * Wraps the built-in ComboBox window. Properties are kept in fields while there is no window: some
 * become creation styles in CreateParams, so changing them recreates the window, and the rest are
 * sent as messages once the window exists. The items live in a TItemWindowStrings driven by the
 * CB_ item messages. DestroyWnd saves the selection, and CreateWnd and Loaded put it back.
 * Notifications and owner-draw requests reflected by the parent arrive in Dispatch, while the edit
 * and a simple combo's list are subclassed with ComboPartProc, which routes their messages to
 * PartMessage.
 */
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"

#include "platform/classlib/core/Colors.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/controls/ComboBox.h"

namespace detail = classlib_forms::detail;

namespace {

// Registers the published properties for form data; each Default value matches the initial value
// of the field behind it in the header (csDropDown, ecNormal, 8, 16, 0, false, -1).
void DescribeComboBox(TClassBuilder& c)
{
    c.Enum("Style", ComboBoxStyleTypeInfo(), &TCustomComboBox::Style, &TCustomComboBox::SetStyle).Default(csDropDown);
    c.Enum("CharCase", EditCharCaseTypeInfo(), &TCustomComboBox::CharCase, &TCustomComboBox::SetCharCase)
        .Default(ecNormal);
    c.Integer("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount).Default(8);
    c.Integer("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight).Default(16);
    c.Integer("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength).Default(0);
    c.Boolean("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(false);
    c.String("Text", &TControl::Text, &TControl::SetText);
    c.Object("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems);
    // Listed after Items; an index read while loading is kept in m_itemIndex and sent again in
    // Loaded.
    c.Integer("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex).Default(-1);
    c.Event("OnChange", &TCustomComboBox::OnChange, &TCustomComboBox::SetOnChange);
    c.Event("OnSelect", &TCustomComboBox::OnSelect, &TCustomComboBox::SetOnSelect);
    c.Event("OnDropDown", &TCustomComboBox::OnDropDown, &TCustomComboBox::SetOnDropDown);
    c.Event("OnCloseUp", &TCustomComboBox::OnCloseUp, &TCustomComboBox::SetOnCloseUp);
    c.Event("OnDrawItem", &TCustomComboBox::OnDrawItem, &TCustomComboBox::SetOnDrawItem);
    c.Event("OnMeasureItem", &TCustomComboBox::OnMeasureItem, &TCustomComboBox::SetOnMeasureItem);
}

// The combo box's counterparts of the item messages, handed to TItemWindowStrings so that one
// item-list class can drive this window class.
constexpr TItemMessages COMBO_BOX_MESSAGES{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
                                           CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA,  CB_SETITEMDATA};

// cbSize must be set before the call; if the call fails the zeroed struct comes back, so every
// part handle reads as null.
COMBOBOXINFO InfoOf(HWND combo)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    (void)GetComboBoxInfo(combo, &info);
    return info;
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TCustomComboBox, TWinControl, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TComboBox, TCustomComboBox, ComponentCreator<TComboBox>, DescribeComboBox)

const TTypeInfo& ComboBoxStyleTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo(
        "TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    return info;
}

namespace classlib_forms::detail {

// Runs on the edit or list window and finds the owning combo box through the part's parent. A
// message that PartMessage reports as eaten answers 0 and never reaches the part. PartMessage may
// rewrite wParam in place, so the default procedure gets the key the key events left behind.
LRESULT ComboPartProc(HWND part, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (auto* combo = dynamic_cast<TCustomComboBox*>(TWinControl::FindControl(GetParent(part)));
        combo && combo->PartMessage(part, message, wParam, lParam))
        return 0;
    return DefSubclassProc(part, message, wParam, lParam);
}

} // namespace classlib_forms::detail

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), m_items(std::make_unique<TItemWindowStrings>(*this, COMBO_BOX_MESSAGES)),
      m_canvas(std::make_unique<TCanvas>())
{
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
}

TCustomComboBox::~TCustomComboBox() = default;

// The const_cast lets const readers such as ItemIndex and DroppedDown send queries, since Handle()
// is called on a non-const object.
LRESULT TCustomComboBox::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendMessageA(const_cast<TCustomComboBox*>(this)->Handle(), message, wParam, lParam);
}

void TCustomComboBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    RegisterComboBoxClass();
    CreateSubClass(params, "ComboBox");
    // Indexed by TComboBoxStyle, so the order must match the enum. For example, csOwnerDrawFixed
    // (3) gives CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, so the owner-drawn styles are drop-down
    // lists without an edit.
    const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                            CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    // Indexed by TEditCharCase in its order ecNormal, ecUpperCase, ecLowerCase.
    const DWORD charCases[] = {0, CBS_UPPERCASE, CBS_LOWERCASE};
    // CBS_HASSTRINGS keeps the item text in the window even when owner-drawn, which the item list
    // reads back with CB_GETLBTEXT.
    params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL | styles[m_style] | (m_sorted ? CBS_SORT : 0) |
                    charCases[m_charCase];
}

void TCustomComboBox::CreateWnd()
{
    // Read before the base call, so the text held before the window existed can be put back below
    // when no item is to be selected.
    const std::string text = Text();
    TWinControl::CreateWnd();
    const HWND window = Handle();
    // The class library names a child by its handle, so that WM_MEASUREITEM finds its way back.
    (void)SetWindowLongPtrA(window, GWLP_ID, reinterpret_cast<LONG_PTR>(window));
    (void)Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    // wParam 0 sets the height of the list items and -1 that of the selection field; both take the
    // stored height.
    if (OwnerDrawn()) {
        (void)Send(CB_SETITEMHEIGHT, 0, m_itemHeight);
        (void)Send(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), m_itemHeight);
    }
    (void)Send(CB_SETMINVISIBLE, static_cast<WPARAM>(m_dropDownCount));
    if (m_maxLength > 0)
        (void)Send(CB_LIMITTEXT, static_cast<WPARAM>(m_maxLength));
    // Items go in before the selection because CB_SETCURSEL needs the item to exist. A selected
    // item's text then fills the field; otherwise the saved text is restored.
    m_items->WindowCreated();
    if (m_itemIndex >= 0)
        (void)Send(CB_SETCURSEL, static_cast<WPARAM>(m_itemIndex));
    else if (!text.empty())
        (void)SetWindowTextA(window, text.c_str());
    // The edit is subclassed only when it is a separate window (a drop-down list reports the combo
    // itself). The list is subclassed only for csSimple, whose list stays on screen.
    const COMBOBOXINFO info = InfoOf(window);
    if (info.hwndItem && info.hwndItem != window)
        (void)SetWindowSubclass(info.hwndItem, &detail::ComboPartProc, 0, 0);
    if (m_style == csSimple && info.hwndList)
        (void)SetWindowSubclass(info.hwndList, &detail::ComboPartProc, 0, 0);
}

void TCustomComboBox::DestroyWnd()
{
    // Saves the window's current selection before the window and its items go, so the next
    // CreateWnd reselects it.
    m_itemIndex = ItemIndex();
    m_items->WindowDestroying();
    TWinControl::DestroyWnd();
}

void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    // While loading, the index may have been sent before the items were there; once loading ends
    // it is sent again.
    if (HandleAllocated() && m_itemIndex >= 0)
        (void)Send(CB_SETCURSEL, static_cast<WPARAM>(m_itemIndex));
}

void TCustomComboBox::Recreate()
{
    // Without a window nothing is done, because CreateParams reads the fields when the window is
    // first made.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomComboBox::SetItems(TStrings* items)
{
    // A null list is ignored; otherwise the items are copied in, and the pointer is not kept.
    if (items)
        m_items->Assign(*items);
}

int TCustomComboBox::ItemIndex() const
{
    // With a window, the selection is the window's (-1 when nothing is selected); otherwise it is
    // the stored index.
    return HandleAllocated() ? static_cast<int>(Send(CB_GETCURSEL)) : m_itemIndex;
}

void TCustomComboBox::SetItemIndex(int index)
{
    m_itemIndex = index;
    if (HandleAllocated())
        (void)Send(CB_SETCURSEL, static_cast<WPARAM>(index));
}

void TCustomComboBox::SetStyle(TComboBoxStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    Recreate();
}

void TCustomComboBox::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    // The item list is told as well. The window has to be recreated because CBS_SORT is only a
    // creation style.
    m_items->SetSorted(sorted);
    Recreate();
}

void TCustomComboBox::SetCharCase(TEditCharCase charCase)
{
    if (charCase == m_charCase)
        return;
    m_charCase = charCase;
    Recreate();
}

void TCustomComboBox::SetDropDownCount(int count)
{
    m_dropDownCount = count;
    if (HandleAllocated())
        (void)Send(CB_SETMINVISIBLE, static_cast<WPARAM>(count));
}

// Answers false when there is no window, instead of asking one.
bool TCustomComboBox::DroppedDown() const { return HandleAllocated() && Send(CB_GETDROPPEDSTATE) != FALSE; }

void TCustomComboBox::SetDroppedDown(bool dropped) { (void)Send(CB_SHOWDROPDOWN, dropped ? TRUE : FALSE); }

void TCustomComboBox::SetMaxLength(int length)
{
    // Negative lengths are clamped to 0.
    m_maxLength = std::max(length, 0);
    if (HandleAllocated() && m_style != csDropDownList && !OwnerDrawn())
        (void)Send(CB_LIMITTEXT, static_cast<WPARAM>(m_maxLength));
}

int TCustomComboBox::ItemHeight() const
{
    // Owner-drawn styles answer with the stored height, which CN_MEASUREITEM hands out; the other
    // styles ask the window.
    return HandleAllocated() && !OwnerDrawn() ? static_cast<int>(Send(CB_GETITEMHEIGHT)) : m_itemHeight;
}

void TCustomComboBox::SetItemHeight(int height)
{
    // Zero or negative heights are ignored, and the previous height stays.
    if (height <= 0)
        return;
    m_itemHeight = height;
    if (HandleAllocated() && OwnerDrawn()) {
        (void)Send(CB_SETITEMHEIGHT, 0, height);
        (void)Send(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
    }
}

HWND TCustomComboBox::EditHandle()
{
    const COMBOBOXINFO info = InfoOf(Handle());
    return info.hwndItem != Handle() ? info.hwndItem : nullptr;
}

HWND TCustomComboBox::ListHandle() { return InfoOf(Handle()).hwndList; }

void TCustomComboBox::Select()
{
    // When OnSelect is assigned, it replaces OnChange for a picked item rather than running in
    // addition to it.
    if (m_onSelect.Assigned())
        m_onSelect(this);
    else
        Change();
}

void TCustomComboBox::DrawItem(int index, TRect rect, TOwnerDrawState state)
{
    // A handler takes over the whole drawing. Otherwise the rectangle is filled and the item text
    // is drawn 2 pixels in from the left.
    if (m_onDrawItem.Assigned()) {
        m_onDrawItem(this, index, rect, state);
        return;
    }
    m_canvas->FillRect(rect);
    if (index < m_items->Count())
        m_canvas->TextOut(rect.left + 2, rect.top, m_items->Strings(index));
}

bool TCustomComboBox::PartMessage(HWND part, UINT message, WPARAM& wParam, LPARAM lParam)
{
    if (message == WM_RBUTTONUP) {
        // The coordinates are client-relative and may be negative, hence the short casts before
        // they are converted to the screen coordinates that WM_CONTEXTMENU carries.
        POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        (void)::ClientToScreen(part, &screen);
        Perform(WM_CONTEXTMENU, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        // Not eaten, so the part still gets the release.
        return false;
    }
    // The remaining cases concern the edit only; list messages go on unchanged.
    if (part != EditHandle())
        return false;
    if (message == WM_SETFOCUS) {
        // The edit's focus is the combo box's, as far as the form is concerned.
        if (TCustomForm* form = GetParentForm(this))
            form->SetFocusedControl(this);
        return false;
    }
    if (message == WM_KEYDOWN) {
        // KeyDown may change the key or set it to 0. The new key is written back into wParam so
        // the edit sees it, and 0 eats the message.
        WORD key = LOWORD(wParam);
        KeyDown(key, KeyDataToShiftState(lParam));
        wParam = key;
        return key == 0;
    }
    if (message == WM_CHAR) {
        // The BYTE cast keeps characters above 127 from sign-extending when they are put back into
        // wParam.
        char key = static_cast<char>(wParam);
        KeyPress(key);
        wParam = static_cast<BYTE>(key);
        return key == 0;
    }
    return false;
}

void TCustomComboBox::Command(WORD code)
{
    switch (code) {
    // A pick fires Click first, then Select.
    case CBN_SELCHANGE:
        Click();
        Select();
        break;
    case CBN_EDITCHANGE:
        Change();
        break;
    case CBN_DROPDOWN:
        DropDown();
        break;
    case CBN_CLOSEUP:
        CloseUp();
        break;
    default:
        break;
    }
}

void TCustomComboBox::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CN_COMMAND:
        Command(HIWORD(message.WParam));
        return;
    case CN_DRAWITEM:
        // The drawing request goes to the shared helper with DrawItem as the callback; TRUE tells
        // the parent the item was drawn.
        detail::PaintOwnerDrawnItem(
            *m_canvas, *this, *reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam),
            [this](int index, TRect rect, TOwnerDrawState state) { DrawItem(index, rect, state); });
        message.Result = TRUE;
        return;
    case CN_MEASUREITEM: {
        auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
        // The stored height is the starting value, so a MeasureItem that leaves it alone gives the
        // item m_itemHeight.
        int height = m_itemHeight;
        MeasureItem(static_cast<int>(measure.itemID), height);
        measure.itemHeight = static_cast<UINT>(height);
        message.Result = TRUE;
        return;
    }
    // Asked by the combo's field (reflected by the parent) and by its edit and list (directly).
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        message.Result = detail::ControlColors(*this, m_brush, reinterpret_cast<HDC>(message.WParam));
        return;
    case CM_FONTCHANGED:
        // The window's font is replaced, with a redraw, before the base handling runs.
        if (HandleAllocated())
            (void)Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
        TWinControl::Dispatch(message);
        return;
    default:
        TWinControl::Dispatch(message);
    }
}
