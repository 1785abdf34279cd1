/*
 * Chooses a skinner kind for each control and child window of a skinned form and attaches it.
 * SkinChildren first purges existing skinners, then feeds the form's owned controls and its
 * tab-order controls to SkinComponent. SkinComponent tries the OnSkinControl event, then the
 * Skin3rd list, then a short list of names to leave alone, then the fixed table, then the
 * button-edit case, stopping at the first that decides. Container kinds recurse into SkinComponent
 * for their children. Bare windows go through SkinForeignWindow, which maps class and style to a
 * kind and may recurse through SkinChildWindows.
 */
#include "libs/skin/SkinProps.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/controls/TabControl.h"
#include "platform/winapi/user/ScrollBarControl.h"

#include <algorithm>
#include <cctype>
#include <functional>

// Control discovery: which control skinner each child of a skinned window gets. Control objects
// are matched through the skin data's Skin3rd list, then a fixed table of classes; bare child
// windows by their window class and style. Every match is gated by the skin data's SkinControls.

namespace {

// Converts through unsigned char so bytes above 127 never reach toupper as negative values; the
// upper-case result is what the fixed table's Named rows and the exclusion list compare against.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Gives the lower-case form used for Skin3rd keys and values and for bare window class names.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether the object's class is `name` or descends from it.
bool InheritsFrom(const TObject& object, std::string_view name)
{
    // Climbs from the object's own class through ClassParent until it gets a null class, so a
    // match anywhere on the chain counts.
    for (TClass c = object.ClassType(); c; c = c->ClassParent())
        if (c->ClassNameIs(name))
            return true;
    return false;
}

// Only a windowed control whose handle already exists can pass; this never creates a handle, so a
// control without one counts as having no scroll bars.
bool HasScrollBars(TControl& control)
{
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    return windowed && windowed->HandleAllocated() &&
           (GetWindowLongA(windowed->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

// What happens to a control's own children when it is matched.
enum TChildren { NoChildren, ChildrenBefore, ChildrenAfter };

// One row of the fixed table. The matcher sees the control and its upper-case class name. The gate
// reads the skin data. The kind names the skinner. boxFlag is passed on to AttachControl.
struct TFixedRow {
    std::function<bool(TControl&, const std::string& upper)> matches;
    std::function<bool(const TSkinData&)> gate;
    std::function<std::string(TControl&)> kind;
    int boxFlag = 0;
    TChildren children = NoChildren;
    // A class that matched with its gate off stops the table.
    bool stopsWhenGated = false;
};

// Matches the class or any descendant. The name is kept as a string_view, so it must outlive the
// table; the string literals used here do.
auto Class(std::string_view name)
{
    return [name](TControl& control, const std::string&) { return InheritsFrom(control, name); };
}

// Matches only the exact upper-cased class name, so descendants of a listed class never match, and
// a name written in lower case never matches.
auto Named(std::vector<std::string> names)
{
    return [names = std::move(names)](TControl&, const std::string& upper) {
        return std::find(names.begin(), names.end(), upper) != names.end();
    };
}

auto Gate(TSkinControlType type)
{
    return [type](const TSkinData& data) { return data.SkinControls().Contains(type); };
}

// A tab row needs both xcTab and a Tabs element in the skin, so a skin without that element leaves
// tab controls alone even with xcTab set.
auto TabGate()
{
    return [](const TSkinData& data) {
        return data.SkinControls().Contains(xcTab) && const_cast<TSkinData&>(data).Elements().Element("Tabs");
    };
}

// Gives the same kind for every control, whatever its class.
auto Kind(std::string kind)
{
    return [kind = std::move(kind)](TControl&) { return kind; };
}

bool ButtonStyleTabs(TControl& control)
{
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    return windowed && windowed->HandleAllocated() && (GetWindowLongA(windowed->Handle(), GWL_STYLE) & TCS_BUTTONS);
}

// A live window with button-style tabs decides first. Otherwise, a tab control that is not a
// TPageControl gets plain tabs. A page control gets plain tabs when it has no published Style or
// its Style is tsTabs. For example, a page control with no handle yet and Style tsButtons gives
// TSkinTabBtn.
std::string PageControlKind(TControl& control)
{
    if (ButtonStyleTabs(control))
        return "TSkinTabBtn";
    if (!InheritsFrom(control, "TPageControl"))
        return "TSkinTab";
    const bool tabs = !IsPublishedProp(control, "Style") || GetEnumProp(control, "Style") == "tsTabs";
    return tabs ? "TSkinTab" : "TSkinTabBtn";
}

// Built once on first call. Rows are tried top to bottom and the first whose matcher and gate both
// pass wins, so specific rows must stay above the general TCustomEdit and TCustomForm rows. A
// matching row whose gate is off lets later rows try, except the TBitBtn row, whose stopsWhenGated
// ends the search.
const std::vector<TFixedRow>& FixedTable()
{
    static const std::vector<TFixedRow> rows = {
        {Class("TCustomTabControl"), TabGate(), PageControlKind},
        {Named({"TTABSET"}), TabGate(), Kind("TSkinTab31")},
        // The sheet takes the face colour, which its windowless controls follow.
        {Class("TTabSheet"), TabGate(), Kind("TSkinTabSheet"), 1},
        {Named({"TTABBEDNOTEBOOK"}), TabGate(), Kind("TSkinTab")},
        {Named({"TMVCPANEL"}), [](const TSkinData&) { return true; }, Kind(""), 0, ChildrenAfter},
        {Class("TTrackBar"), Gate(xcTrackBar), Kind("TSkinTrackBar")},
        {Named({"TUPDOWN", "TSPINBUTTON"}), Gate(xcSpin), Kind("TSkinUpDown")},
        {Named({"TMEDIAPLAYER"}), Gate(xcButton), Kind("TSkinMP")},
        {Named({"TDBNAVIGATOR"}), Gate(xcPanel), Kind("TSkinBox"), 1, ChildrenAfter},
        {Named({"TKVDBCHECKBOX", "TKVCHECKBOX"}), Gate(xcCheckBox), Kind("TSkinObjImage.Check"), 1},
        {Named({"TKVRADIOBUTTON", "TKVDBRADIOBUTTON"}), Gate(xcRadioButton), Kind("TSkinObjImage.Radio"), 1},
        {Named({"TCXDBCHECKBOX", "TCXCHECKBOX"}), Gate(xcCheckBox), Kind("TSkinObjImage.CxCheck"), 1},
        {Class("TCustomGroupBox"), Gate(xcPanel), Kind("TSkinGroupBox"), 0, ChildrenBefore},
        {Class("TRadioButton"), Gate(xcRadioButton), Kind("TSkinRadioButton")},
        // A check box is otherwise reached only as a bare window, which a form's own children never are.
        {Class("TCheckBox"), Gate(xcCheckBox), Kind("TSkinCheckBox")},
        {Class("TCustomStatusBar"), Gate(xcStatusBar), Kind("TSkinStatusBar")},
        {Class("TScrollBar"), Gate(xcScrollbar), Kind("TSkinScControl")},
        {Named({"TTNTCOMBOBOX"}), Gate(xcCombo), Kind("TSkinComBox")},
        {Class("TCustomComboBox"), Gate(xcCombo), Kind("TSkinComBox")},
        {Named({"TRICHEDIT", "TWWDBRICHEDIT", "TDXDBMEMO"}), Gate(xcScrollbar), Kind("TSkinScrollbar")},
        {Class("TBitBtn"), Gate(xcBitBtn), Kind("TSkinBitButton"), 0, NoChildren, true},
        {Class("TSpeedButton"), Gate(xcSpeedButton), Kind("TSkinSpeedButton")},
        {Class("TCustomPanel"), Gate(xcPanel), Kind("TSkinBox"), 1, ChildrenBefore},
        {Named({"TDXTREELIST", "TDXDBTREELIST", "TDXDBGRID"}), Gate(xcScrollbar), Kind("TSkinScrollbar")},
        {Class("TCustomMemo"), Gate(xcScrollbar), Kind("TSkinScrollbar")},
        {Class("TCustomListView"), Gate(xcScrollbar), Kind("TSkinListView")},
        {Class("THeaderControl"), [](const TSkinData&) { return true; }, Kind("TSkinHeader")},
        {[](TControl& control, const std::string&) {
             // Catches any control whose live window already has a scroll bar, or any list box,
             // not taken by an earlier row. It sits above TButton and TCustomEdit, so such an edit
             // gets the scroll bar kind.
             return HasScrollBars(control) || InheritsFrom(control, "TCustomListBox");
         },
         Gate(xcScrollbar), Kind("TSkinScrollbar")},
        {Class("TButton"), Gate(xcButton), Kind("TSkinButton")},
        {Class("TCustomEdit"), Gate(xcEdit), Kind("TSkinEdit")},
        {Class("TCustomForm"), [](const TSkinData&) { return true; }, Kind("TSkinBox"), 1, ChildrenAfter},
    };
    return rows;
}

// The edit of a library whose one class is an edit or, with a drop button, a combo box: its
// "NumButtons" says which. The edit is skinned through its window, not its object. Empty for none.
std::string ButtonEditKind(TControl& control, const std::string& upper, const TSkinControlTypes& gates)
{
    // Only these two exact class names take part; any other class gives empty, and SkinComponent
    // then attaches nothing.
    if (upper != "TDCEDIT" && upper != "TDCDBEDIT")
        return "";
    // With NumButtons 0 the kind is edit, with 1 it is combo, each only while its gate is on. Two
    // or more buttons, or a closed gate, give empty.
    switch (GetOrdPropByName(&control, "NumButtons")) {
    case 0:
        return gates.Contains(xcEdit) ? "TSkinEdit" : "";
    case 1:
        return gates.Contains(xcCombo) ? "TSkinComBox" : "";
    default:
        return "";
    }
}

// Keeps a reference before ownership moves to the form, then attaches by window handle. Nothing is
// added when CreateSkinner gives null. There is no already-skinned check here, unlike AttachNew.
void AttachNewToWindow(TWinSkinForm& form, const std::string& kind, HWND window)
{
    if (auto skinner = CreateSkinner(kind)) {
        TSkinControl& attached = *skinner;
        (void)form.AddSkinner(std::move(skinner));
        attached.AttachWindow(form, window);
    }
}

// A Skin3rd kind: its gate, the skinner it gives and what becomes of the children.
struct TThirdPartyKind {
    // The lower-case text after "classname=" in a Skin3rd line.
    const char* kind;
    // A closed gate still ends the Skin3rd lookup, with the control left unskinned.
    TSkinControlType gate;
    const char* skinner;
    int boxFlag;
    TChildren children;
};

// Searched by exact kind. Only scrollbar also skins the control's children after itself.
const TThirdPartyKind ThirdPartyKinds[] = {
    {"combobox", xcCombo, "TSkinComBox", 0, NoChildren},
    {"edit", xcEdit, "TSkinEdit", 0, NoChildren},
    {"radiobutton", xcRadioButton, "TSkinRadioButton", 0, NoChildren},
    {"panel", xcPanel, "TSkinBox", 1, NoChildren},
    {"trackbar", xcButton, "TSkinTrackBar", 0, NoChildren},
    {"button", xcButton, "TSkinButton", 0, NoChildren},
    {"datetimepicker", xcCombo, "TSkinDateTime", 0, NoChildren},
    {"mediaplayer", xcButton, "TSkinMP", 0, NoChildren},
    {"bitbtn", xcButton, "TSkinBitButton", 0, NoChildren},
    {"pngbitbtn", xcButton, "TSkinBitButton.Png", 0, NoChildren},
    {"menubtn", xcButton, "TSkinMenuButton", 0, NoChildren},
    {"speedbutton", xcSpeedButton, "TSkinSpeedButton", 0, NoChildren},
    {"tab", xcTab, "TSkinTab", 0, NoChildren},
    {"progress", xcProgress, "TSkinProgress", 0, NoChildren},
    {"scrollbar", xcScrollbar, "TSkinScrollbar", 0, ChildrenAfter},
    {"singlescrollbar", xcScrollbar, "TSkinScrollbar.Single", 0, NoChildren},
    {"groupbox", xcGroupBox, "TSkinGroupBox", 1, NoChildren},
    {"advpagecontrol", xcTab, "TSkinAdvPage", 1, NoChildren},
    {"checkbox", xcCheckBox, "TSkinCheckBox", 0, NoChildren},
};

} // namespace

// Purging first means a repeated call rebuilds every skinner. Controls reached by both passes are
// stopped the second time by IsControlSkinned inside SkinComponent.
void TWinSkinForm::SkinChildren()
{
    PurgeSkinners();
    if (!m_form)
        return;
    for (int i = 0; i < m_form->ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(m_form->Components(i)))
            SkinComponent(*control);
    SetPopupMenusOwnerDraw(true);
    auto* windowed = dynamic_cast<TWinControl*>(m_form);
    if (!windowed)
        return;
    // The second pass takes tab-order controls with a live handle, a tag other than the disable
    // tag, and a window that does not answer WM_SKIN_QUERYSKINNED with 1.
    std::vector<TWinControl*> tabOrder;
    windowed->GetTabOrderList(tabOrder);
    for (TWinControl* control : tabOrder)
        if (control->HandleAllocated() && control->Tag() != m_data->DisableTag() &&
            SendMessageA(control->Handle(), WM_SKIN_QUERYSKINNED, 0, 0) != 1)
            SkinComponent(*control);
}

void TWinSkinForm::SkinComponent(TControl& control)
{
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    // Recurses into the direct children of a windowed control; for a windowless control it does
    // nothing.
    const auto skinChildren = [this, windowed] {
        if (windowed)
            for (int i = 0; i < windowed->ControlCount(); ++i)
                SkinComponent(*windowed->Controls(i));
    };
    // A disabled control is left alone. If its class name contains radiogroup or checkgroup, every
    // direct child is given the disable tag too, so later visits skip those items as well.
    if (control.Tag() == m_data->DisableTag()) {
        const std::string lower = Lower(control.ClassName());
        if (windowed &&
            (lower.find("radiogroup") != std::string::npos || lower.find("checkgroup") != std::string::npos))
            for (int i = 0; i < windowed->ControlCount(); ++i)
                windowed->Controls(i)->SetTag(m_data->DisableTag());
        return;
    }
    // A control without a parent is skipped, as is one already skinned; the second check also ends
    // repeated visits during recursion.
    if (!control.Parent() || IsControlSkinned(control))
        return;
    const std::string upper = Upper(control.ClassName());
    // Creates the handle so later style tests see a live window. If creation throws a
    // std::exception, the control is skipped.
    if (windowed && !windowed->HandleAllocated()) {
        try {
            windowed->HandleNeeded();
        } catch (const std::exception&) {
            return;
        }
    }
    if (SkinByEvent(upper, control) || SkinBySkin3rd(upper, control))
        return;
    // These names are excluded only after the event and Skin3rd have had their chance, so either
    // can still skin them.
    if (upper == "TDBCOMBOBOXGX" || upper == "TFRDESIGNERPAGE" || upper == "TFRPBOX")
        return;
    // A matching row with a closed gate falls through to later rows, so a control can end up with
    // a more general row's kind.
    for (const TFixedRow& row : FixedTable()) {
        if (!row.matches(control, upper))
            continue;
        if (!row.gate(*m_data)) {
            if (row.stopsWhenGated)
                return;
            continue;
        }
        if (row.children == ChildrenBefore)
            skinChildren();
        AttachNew(row.kind(control), control, row.boxFlag);
        if (row.children == ChildrenAfter)
            skinChildren();
        return;
    }
    // Reached only when no row matched with an open gate. The edit kind attaches to the window
    // handle, the combo kind to the control object, and empty attaches nothing.
    const std::string kind = ButtonEditKind(control, upper, m_data->SkinControls());
    if (kind == "TSkinEdit" && windowed)
        AttachNewToWindow(*this, kind, windowed->Handle());
    else if (kind == "TSkinComBox")
        AttachNew(kind, control, 0);
}

// An already-skinned control keeps its skinner, so calling this twice for one control creates only
// one.
void TWinSkinForm::AttachNew(const std::string& kind, TControl& control, int boxFlag)
{
    if (IsControlSkinned(control))
        return;
    // AttachControl runs only after the form holds the skinner, through a reference taken before
    // ownership moved.
    if (auto skinner = CreateSkinner(kind)) {
        TSkinControl& attached = *skinner;
        (void)AddSkinner(std::move(skinner));
        attached.AttachControl(*this, control, boxFlag);
    }
}

// Handles the Skin3rd group kinds for the group's direct children only; nothing here recurses into
// SkinComponent.
void TWinSkinForm::SkinGroupKind(const std::string& kind, TWinControl& group)
{
    const TSkinControlTypes gates = m_data->SkinControls();
    const bool radio = kind == "radiogroup";
    // Scroll bars get TSkinScControl. Children with a live scroll bar, and list boxes, get
    // TSkinScrollbar.
    if (kind == "embedscrollbar") {
        if (!gates.Contains(xcScrollbar))
            return;
        for (int i = 0; i < group.ControlCount(); ++i) {
            TControl& child = *group.Controls(i);
            if (InheritsFrom(child, "TScrollBar"))
                AttachNew("TSkinScControl", child, 0);
            else if (HasScrollBars(child) || InheritsFrom(child, "TCustomListBox"))
                AttachNew("TSkinScrollbar", child, 0);
        }
        return;
    }
    // The group's items (the control library's own take the skin's glyphs), then its frame.
    if (!gates.Contains(radio ? xcGroupBox : xcPanel))
        return;
    // Items are skinned only with xcRadioButton on, even in a check group. An item whose
    // upper-case class name contains TKV anywhere gets the image kind with box flag 1.
    if (gates.Contains(xcRadioButton))
        for (int i = 0; i < group.ControlCount(); ++i) {
            TControl& item = *group.Controls(i);
            if (Upper(item.ClassName()).find("TKV") != std::string::npos)
                AttachNew(radio ? "TSkinObjImage.Radio" : "TSkinObjImage.Check", item, 1);
            else
                AttachNew(radio ? "TSkinRadioButton" : "TSkinCheckBox", item, 0);
        }
    // A radio group reached this line only with xcGroupBox on, so it always gets its frame. A
    // check group gets one only when xcGroupBox is on as well as xcPanel.
    if (radio || gates.Contains(xcGroupBox))
        AttachNew("TSkinGroupBox", group, 1);
}

// Returns false when there is no handler, or when the handler leaves skinner empty, so Skin3rd is
// tried next.
bool TWinSkinForm::SkinByEvent(const std::string& upperClassName, TControl& control)
{
    const TOnSkinControl& handler = m_data->OnSkinControl();
    if (!handler)
        return false;
    std::unique_ptr<TSkinControl> skinner;
    handler(m_form, m_data, control.Parent(), &control, upperClassName, skinner);
    if (!skinner)
        return false;
    TSkinControl& attached = *skinner;
    (void)AddSkinner(std::move(skinner));
    attached.AttachControl(*this, control, 0);
    // A panel skinned by the event still has its children walked; other controls skinned this way
    // do not.
    if (auto* panel = dynamic_cast<TWinControl*>(&control); panel && InheritsFrom(control, "TCustomPanel"))
        for (int i = 0; i < panel->ControlCount(); ++i)
            SkinComponent(*panel->Controls(i));
    return true;
}

// Returns whether Skin3rd names the class, not whether anything was attached. A true result ends
// SkinComponent even for nil, a closed gate, an unknown kind, or a borderless edit.
bool TWinSkinForm::SkinBySkin3rd(const std::string& upperClassName, TControl& control)
{
    // For example, class TMyEdit gives key "tmyedit=", and a line "TMyEdit=Edit" yields kind
    // "edit". The first matching line wins, and at most 50 characters are taken.
    const std::string key = Lower(upperClassName) + "=";
    const TStringList& list = *m_data->Skin3rd();
    std::string kind;
    for (int i = 0; i < list.Count(); ++i) {
        const std::string line = Lower(list.Strings(i));
        if (line.rfind(key, 0) == 0) {
            kind = line.substr(key.size(), 50);
            break;
        }
    }
    // A line with nothing after "=" counts as not listed.
    if (kind.empty())
        return false;
    if (kind == "nil")
        return true;
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    const auto skinChildren = [this, windowed] {
        if (windowed)
            for (int i = 0; i < windowed->ControlCount(); ++i)
                SkinComponent(*windowed->Controls(i));
    };
    if (kind == "container") {
        skinChildren();
        return true;
    }
    // A windowless control with one of these kinds falls to the table loop, finds no entry, and
    // returns true unskinned.
    if (windowed && (kind == "radiogroup" || kind == "checkgroup" || kind == "embedscrollbar")) {
        SkinGroupKind(kind, *windowed);
        return true;
    }
    for (const TThirdPartyKind& entry : ThirdPartyKinds) {
        if (kind != entry.kind)
            continue;
        if (!m_data->SkinControls().Contains(entry.gate))
            return true;
        // Equal client and window sizes mean the edit has no border; for example, a 100x20 window
        // with a 100x20 client. Such an edit is left unskinned.
        if (kind == "edit" && windowed && windowed->HandleAllocated()) {
            RECT client{};
            RECT window{};
            (void)GetClientRect(windowed->Handle(), &client);
            (void)GetWindowRect(windowed->Handle(), &window);
            if (client.right == window.right - window.left && client.bottom == window.bottom - window.top)
                return true;
        }
        AttachNew(entry.skinner, control, entry.boxFlag);
        if (entry.children == ChildrenAfter)
            skinChildren();
        return true;
    }
    return true;
}

// Walks direct children from the top of the z-order; windows without WS_CHILD are skipped.
void TWinSkinForm::SkinChildWindows(HWND window)
{
    for (HWND child = GetTopWindow(window); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongA(child, GWL_STYLE) & WS_CHILD)
            SkinForeignWindow(child);
}

namespace {

// The skinner kind of a bare window of the class (lower case) and style; empty for none.
// `children` is set when the window's own children are skinned first.
std::string ForeignKind(const std::string& cls, LONG style, const TSkinControlTypes& gates, bool& children)
{
    // Reset on every call, so only the branches below that set it return true.
    children = false;
    // A button whose style has all of 0xB set skips this branch and, with no later button test,
    // gets no kind. Inside, the tests run in order. For example, style 3 passes the first test,
    // then matches the check box test. Style 4 reaches the radio test.
    if (cls == "button" && (style & 0xB) != 0xB) {
        if ((style & 7) == 7 || (style & 0x80))
            return "";
        if ((style & 3) == 3 || (style & 2) || (style & 5) == 5)
            return gates.Contains(xcCheckBox) ? "TSkinCheckBox" : "";
        if ((style & 9) == 9 || (style & 4))
            return gates.Contains(xcRadioButton) ? "TSkinRadioButton" : "";
        return gates.Contains(xcButton) ? "TSkinButton" : "";
    }
    // Style low bits equal to 1 give none. Any other combo style, for example 2, gets TSkinComBox.
    if (cls == "combobox" && gates.Contains(xcCombo))
        return (style & 3) == 1 ? "" : "TSkinComBox";
    if (cls == "scrollbar" && !(style & 0x10000)) {
        // A size box is only a face; a bar with arrows and a thumb is drawn from the skin.
        if (style & (SBS_SIZEBOX | SBS_SIZEGRIP))
            return "TSkinSizer";
        return gates.Contains(xcScrollbar) ? "TSkinScControl" : "";
    }
    // Windows of this class without bit 0x10000 get TSkinBoxH and have their own children skinned
    // first.
    if (cls == "#32770" && !(style & 0x10000)) {
        children = true;
        return "TSkinBoxH";
    }
    // These panels get no skinner of their own, only their children walked; SkinForeignWindow
    // colours them.
    if (cls == "tpanel" || cls == "ttntpanel.unicodeclass" || cls == "ttntsilentpaintpanel.unicodeclass") {
        children = true;
        return "";
    }
    if (cls == "tcheckbox" && gates.Contains(xcCheckBox))
        return "TSkinCheckBox";
    if (cls == "tcombobox" && gates.Contains(xcCombo))
        return "TSkinComBox";
    if (cls == "tbutton" && gates.Contains(xcButton))
        return "TSkinButton";
    // Progress bars and tool bars have no gate and are skinned whatever SkinControls holds.
    if (cls == "tprogressbar")
        return "TSkinProgress";
    // Needs xcTab and no 0x2000 bit; TCS_BUTTONS picks the button kind.
    if (cls == "systabcontrol32" && gates.Contains(xcTab) && !(style & 0x2000))
        return (style & TCS_BUTTONS) ? "TSkinTabBtn" : "TSkinTab";
    if (cls == "toolbarwindow32")
        return "TSkinBoxH";
    if (cls == "edit" && gates.Contains(xcEdit))
        return "TSkinEdit";
    return "";
}

// Panels whose control object takes the skin's form colour, as the form they stand on does.
bool TakesFormColour(const std::string& cls)
{
    // tsilentpaintpanel is coloured but is missing from ForeignKind's panel list, so its children
    // are not walked.
    return cls == "tpanel" || cls == "ttntpanel.unicodeclass" || cls == "ttntsilentpaintpanel.unicodeclass" ||
           cls == "tsilentpaintpanel";
}

} // namespace

// A window that already has a skinner is skipped, which also stops repeat visits during recursion.
void TWinSkinForm::SkinForeignWindow(HWND window)
{
    if (FindSkinner(window))
        return;
    const std::string cls = Lower(GetWindowClassName(window));
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    bool children = false;
    std::string kind = ForeignKind(cls, style, m_data->SkinControls(), children);
    // The kind computed above is ignored here. Only the top child window is skinned as a combo
    // box, and the children are not walked.
    if (cls == "comboboxex32" && m_data->SkinControls().Contains(xcCombo)) {
        if (const HWND inner = GetTopWindow(window))
            AttachNewToWindow(*this, "TSkinComBox", inner);
        return;
    }
    if (children)
        SkinChildWindows(window);
    // Colours the control object behind the window, if one is found, with the skin's ButtonFace
    // colour.
    if (TakesFormColour(cls))
        if (TControl* control = TSkinData::ControlOfWindow(window))
            control->SetColor(m_data->Elements().Colours().ButtonFace);
    if (!kind.empty())
        AttachNewToWindow(*this, kind, window);
}
