/*
 * Keeps the one skin manager. It attaches a form skinner to each top-level window that should wear
 * a registered skin, and a popup skinner to each skinned menu window. A CBT hook on the installing
 * thread feeds it. Activation skins a window; the creation of menu windows, size-grip scrollbars
 * and MDI children goes to the matching handler; destruction drops popup skinners. SkinWindow runs
 * a chain of refusals, chooses the skin data, creates a TWinSkinForm and starts it with a posted
 * WM_SKIN_START. Bulk work (skin all, unskin all, skin changed, free dead, reskin one window) is
 * stored by ScheduleAction. Once the manager has started, RunAction runs that work from a timer,
 * taking the per-form path or the program-wide path according to the current data's form type.
 * While it lives, the manager also installs the control-face, message-box button and look-colour
 * painters.
 */
#include "libs/skin/SkinManage.h"

#include "libs/skin/SkinControlFaces.h"
#include "libs/skin/SkinMessageBox.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "libs/skin/forms/WinSkinPopMenu.h"
#include "platform/classlib/core/Timers.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/user/ScrollBarControl.h"

#include <algorithm>
#include <cctype>

namespace {

// Never destroyed with the static objects: the program ends the manager with FreeSkinManager
// while its windows and the class library are still there.
std::unique_ptr<TSkinManage>& ManagerHolder()
{
    static auto* manager = new std::unique_ptr<TSkinManage>;
    return *manager;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Only a reply of exactly 1 counts as already skinned.
bool AnswersSkinned(HWND window) { return SendMessageA(window, WM_SKIN_QUERYSKINNED, 0, 0) == 1; }

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

} // namespace

LRESULT SkinManagerCbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    TSkinManage* manager = SkinManager();
    // Negative codes go straight to the next hook, and with no manager the hook only passes calls
    // on.
    if (code < 0 || !manager)
        return CallNextHookEx(nullptr, code, wParam, lParam);
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* cs = reinterpret_cast<const CBT_CREATEWNDA*>(lParam)->lpcs;
        // A class given as an atom becomes an empty name and matches none of the checks below.
        const std::string className = cs && cs->lpszClass && !IS_INTRESOURCE(cs->lpszClass) ? cs->lpszClass : "";
        // A non-child window of the standard menu class is a popup menu. A size-grip window of the
        // scrollbar class, in any letter case, goes to its parent's skinner. An MDI child is
        // skinned at creation.
        if (cs && !(cs->style & WS_CHILD) && className == "#32768")
            manager->PopupCreated(window);
        else if (cs && (cs->style & SBS_SIZEGRIP) && Lower(className) == "scrollbar")
            manager->ScrollBarCreated(window, cs->hwndParent);
        else if (cs && (cs->dwExStyle & WS_EX_MDICHILD))
            (void)manager->SkinWindow(window);
    } else if (code == HCBT_DESTROYWND) {
        // Every destroyed window is offered; PopupDestroyed ignores the ones it does not hold.
        manager->PopupDestroyed(window);
    } else if (code == HCBT_ACTIVATE) {
        // The first activation marks the manager started, and from then on ScheduleAction runs its
        // actions by timer.
        if (manager->m_startCount == 0)
            manager->m_startCount = TSkinManage::Started;
        (void)manager->SkinWindow(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TSkinManage* SkinManager() { return ManagerHolder().get(); }

TSkinManage& EnsureSkinManager()
{
    auto& holder = ManagerHolder();
    // The manager is made on first use; later calls return the same one.
    if (!holder)
        holder = std::make_unique<TSkinManage>();
    return *holder;
}

void FreeSkinManager()
{
    // The manager is reachable while it ends: windows unskinned now may still ask for it.
    auto& holder = ManagerHolder();
    if (!holder)
        return;
    // The holder is emptied before the destructor runs, so SkinManager() returns null during
    // teardown and the hook passes everything on.
    std::unique_ptr<TSkinManage> ending = std::move(holder);
    holder.reset();
    ending.reset();
}

TSkinManage::TSkinManage() : m_timer(std::make_unique<TTimer>(nullptr))
{
    m_timer->SetEnabled(false);
    m_timer->SetInterval(100);
    // The timer starts disabled and is armed by ScheduleAction; each tick runs RunAction.
    m_timer->SetOnTimer(TNotifyEvent::FromFunction([this](TObject*) { RunAction(); }));
    SetMessageBoxButtonPainter(PaintSkinnedBoxButton);
    SetControlFacePainter(PaintSkinnedControlFace);
    SetControlLookColorsSource(SkinnedControlLookColors);
}

TSkinManage::~TSkinManage()
{
    // The painters are withdrawn before any window is unskinned.
    SetMessageBoxButtonPainter(nullptr);
    SetControlFacePainter(nullptr);
    SetControlLookColorsSource(nullptr);
    // Ending makes Purge do nothing for the rest of teardown, and m_on being false makes
    // SkinWindow and PopupCreated refuse new work.
    m_startCount = Ending;
    m_on = false;
    // The timer is freed before unskinning, so RunAction cannot fire during teardown.
    m_timer.reset();
    UnskinAll(nullptr);
    m_popups.clear();
    if (m_hook)
        (void)UnhookWindowsHookEx(m_hook);
}

void TSkinManage::ScrollBarCreated(HWND bar, HWND parent)
{
    // Only a live skinner of the scrollbar's direct parent is told.
    if (TWinSkinForm* skinner = parent ? FindFormSkinner(parent) : nullptr; skinner && !skinner->IsDead())
        skinner->ScrollBarCreated(bar);
}

void TSkinManage::InstallHook()
{
    // The hook is installed once, for the calling thread only; later calls keep the first hook.
    if (!m_hook)
        m_hook = SetWindowsHookExA(WH_CBT, &SkinManagerCbtHook, nullptr, GetCurrentThreadId());
}

void TSkinManage::Register(TSkinData* data)
{
    // Registering the same data twice changes nothing. The first main-form data registered becomes
    // m_mainData.
    if (std::find(m_registered.begin(), m_registered.end(), data) != m_registered.end())
        return;
    m_registered.push_back(data);
    if (!m_mainData && data->SkinFormtype() == sfMainform)
        m_mainData = data;
}

void TSkinManage::Unregister(TSkinData* data)
{
    std::erase(m_registered, data);
    if (m_current == data)
        m_current = nullptr;
    // Windows skinned with it lose their skin: their skinners would read a dead component.
    UnskinAll(data);
    std::erase_if(m_popups, [data](const auto& popup) { return popup->SkinData() == data; });
    // When the main data leaves, the first other main-form data in registration order takes its
    // place, or none.
    if (m_mainData != data)
        return;
    m_mainData = nullptr;
    for (TSkinData* other : m_registered)
        if (other->SkinFormtype() == sfMainform) {
            m_mainData = other;
            break;
        }
}

TControl* TSkinManage::FormOfWindow(HWND window)
{
    // Forms on the screen are matched by handle first; otherwise the component lookup by window
    // decides.
    if (Screen)
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (TCustomForm* form = Screen->Forms(i); form->HandleAllocated() && form->Handle() == window)
                return form;
    return TSkinData::ControlOfWindow(window);
}

// Priority: data bound to this very window's owner, then dialog data for message forms and
// standard dialogs, then main-form data, then the first registered data. Within each kind the last
// match wins, because each loop overwrites chosen.
TSkinData* TSkinManage::ChooseSkinData(HWND window, const std::string& className) const
{
    TSkinData* chosen = nullptr;
    for (TSkinData* data : m_registered)
        if (data->SkinFormtype() == sfOnlyThisForm)
            if (auto* owner = dynamic_cast<TWinControl*>(data->Owner());
                owner && owner->HandleAllocated() && owner->Handle() == window)
                chosen = data;
    if (chosen)
        return chosen;
    const std::string lower = Lower(className);
    if (lower == "tmessageform" || lower == "#32770")
        for (TSkinData* data : m_registered)
            if (data->SkinFormtype() == sfDialog)
                chosen = data;
    if (chosen)
        return chosen;
    for (TSkinData* data : m_registered)
        if (data->SkinFormtype() == sfMainform)
            chosen = data;
    if (chosen)
        return chosen;
    return m_registered.empty() ? nullptr : m_registered.front();
}

bool TSkinManage::PassesSkinDecision(HWND window, const std::string& className) const
{
    // Without main data, nothing is refused here.
    if (!m_mainData)
        return true;
    // A class name containing "preview", in any letter case, is skinned only if the main options
    // allow previews.
    if (Contains(Lower(className), "preview") && !m_mainData->Options().Contains(xoPreview))
        return false;
    if (className == "#32770" && (GetWindowLongA(window, GWL_STYLE) & 0x200))
        return false;
    bool doSkin = true;
    // The main data's decision handler may clear doSkin.
    m_mainData->FormSkinDecision(window, className, doSkin);
    return doSkin;
}

bool TSkinManage::SkinWindow(HWND window)
{
    if (!m_on || !IsWindow(window))
        return false;
    // Dead skinners are purged first, so one left on a reused handle does not make FindFormSkinner
    // refuse the window.
    Purge();
    if (AnswersSkinned(window) || FindFormSkinner(window))
        return false;
    TControl* form = FormOfWindow(window);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    const bool mdiChild = (exStyle & WS_EX_MDICHILD) != 0;
    // Outside a bulk pass, a child window is refused unless it is an MDI child or its parent's
    // class is MDIClient. During skin-all, m_bulk lets child windows through.
    if (!m_bulk && (style & WS_CHILD) && !mdiChild && Lower(GetWindowClassName(GetParent(window))) != "mdiclient")
        return false;
    // Every window of this program belongs to its one module, so the module condition always holds.
    const std::string className = GetWindowClassName(window);
    RECT rect{};
    (void)GetWindowRect(window, &rect);
    // An empty window rectangle refuses every window except an MDI child.
    if (IsEmpty(rect) && !mdiChild)
        return false;
    if (form && form->Tag() == DefaultDisableTag)
        return false;
    if (Contains(className, "TcxPopupEditPopupWindow") || className == "TApplication")
        return false;
    if (!PassesSkinDecision(window, className))
        return false;
    TSkinData* data = ChooseSkinData(window, className);
    // With no data, or data still pending, the window stays unskinned; a later activation tries
    // again.
    if (!data || data->Pending())
        return false;
    auto skinner = std::make_unique<TWinSkinForm>(window, className);
    // The skinner goes into the list before Attach runs, so FindFormSkinner already finds it while
    // it attaches.
    TWinSkinForm& attached = *skinner;
    m_formSkinners.push_back(std::move(skinner));
    attached.Attach(*data, form);
    (void)PostMessageA(window, WM_SKIN_START, 0, SkinStartParam);
    return true;
}

void TSkinManage::SkinForm(TCustomForm* form)
{
    // Only visible, parentless forms that already have a handle are skinned.
    if (!form || !form->Visible() || form->Parent() || !form->HandleAllocated())
        return;
    (void)SkinWindow(form->Handle());
}

void TSkinManage::SetMDIMaximised(bool maximised)
{
    // Skinners hear only of a real change. When the main data has MDI-child borders in its
    // options, the change is stored but not passed on.
    const bool changed = maximised != m_mdiMaximised;
    m_mdiMaximised = maximised;
    if (!changed)
        return;
    if (!m_mainData || !m_mainData->Options().Contains(xoMDIChildBorder))
        for (const auto& skinner : m_formSkinners)
            if (skinner->MdiKind() == TWinSkinForm::mkChild && !skinner->IsDead())
                skinner->MdiMaximisedChanged();
}

TWinSkinForm* TSkinManage::FindFormSkinner(HWND window) const
{
    for (const auto& skinner : m_formSkinners)
        if (skinner->Window() == window)
            return skinner.get();
    return nullptr;
}

void TSkinManage::RemoveFormSkinner(HWND window)
{
    // Erasing destroys the skinner, so any pointer to it is invalid afterwards.
    std::erase_if(m_formSkinners, [window](const auto& skinner) { return skinner->Window() == window; });
}

void TSkinManage::Purge()
{
    if (m_startCount == Ending)
        return;
    std::erase_if(m_formSkinners, [](const auto& skinner) { return skinner->IsDead(); });
}

void TSkinManage::PopupCreated(HWND window)
{
    if (!m_on || IsPopupSkinned(window) || AnswersSkinned(window))
        return;
    TSkinData* data = ChooseSkinData(window, "#32768");
    if (!data || data->Pending())
        return;
    const TSkinControlTypes controls = data->SkinControls();
    // m_popupKind chooses the control kind to test: 0 for popup menus, 1 for main-menu drop-downs
    // (main menu or menu items), and any other value for the system menu.
    const bool enabled = m_popupKind == 0   ? controls.Contains(xcPopupMenu)
                         : m_popupKind == 1 ? controls.Contains(xcMainMenu) || controls.Contains(xcMenuItem)
                                            : controls.Contains(xcSystemMenu);
    if (!enabled)
        return;
    auto skinner = std::make_unique<TWinSkinPopMenu>();
    skinner->Attach(window, *data, 0);
    skinner->SetMenuBarDropDown(m_popupKind == 1);
    m_popups.push_back(std::move(skinner));
}

void TSkinManage::PopupDestroyed(HWND window)
{
    std::erase_if(m_popups, [window](const auto& popup) { return popup->Window() == window; });
    // Once the last popup closes, the kind returns to 0.
    if (m_popups.empty())
        m_popupKind = 0;
}

bool TSkinManage::IsPopupSkinned(HWND window) const
{
    return std::any_of(m_popups.begin(), m_popups.end(),
                       [window](const auto& popup) { return popup->Window() == window; });
}

TWinSkinPopMenu* TSkinManage::PopupShowing(HMENU menu) const
{
    if (!menu)
        return nullptr;
    for (const auto& popup : m_popups)
        if (popup->Window() && popup->Menu() == menu)
            return popup.get();
    return nullptr;
}

void TSkinManage::ScheduleAction(TAction action, unsigned delay)
{
    // A newer action replaces a pending one, and the timer restarts with the new delay. Before the
    // manager has started, nothing is timed. Skin-all and unskin-all only set m_on, so the first
    // activation skins accordingly, while other actions just stay stored.
    m_action = action;
    m_timer->SetEnabled(false);
    m_timer->SetInterval(delay);
    if (m_startCount != 0) {
        m_timer->SetEnabled(true);
        return;
    }
    if (action == ActionSkinAll)
        m_on = true;
    else if (action == ActionUnskinAll)
        m_on = false;
}

void TSkinManage::RunAction()
{
    // The timer is stopped first, so each scheduled action runs once.
    m_timer->SetEnabled(false);
    TSkinData* data = m_current;
    if (!data)
        return;
    const TAction action = m_action;
    m_action = ActionNone;
    if (data->SkinFormtype() == sfOnlyThisForm)
        RunFormAction(action, *data);
    else
        RunMainAction(action, *data);
    // A reskin keeps m_current and sends no change notice.
    if (action == ActionReskin)
        return;
    // The action may have ended the component's registration; only a registered one is told.
    if (std::find(m_registered.begin(), m_registered.end(), data) != m_registered.end())
        data->NotifySkinChanged();
    m_current = nullptr;
}

// A null data means every skinner. The pointers are copied out so that callers can remove skinners
// from m_formSkinners while they walk the copy.
std::vector<TWinSkinForm*> TSkinManage::SkinnersOf(const TSkinData* data) const
{
    std::vector<TWinSkinForm*> skinners;
    for (const auto& skinner : m_formSkinners)
        if (!data || skinner->SkinData() == data)
            skinners.push_back(skinner.get());
    return skinners;
}

void TSkinManage::RunFormAction(TAction action, TSkinData& data)
{
    switch (action) {
    case ActionSkinAll:
        m_on = true;
        // For data bound to one form, only that data's owner form is skinned, with the
        // child-window refusal lifted meanwhile.
        m_bulk = true;
        if (Screen)
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (Screen->Forms(i) == data.Owner())
                    SkinForm(Screen->Forms(i));
        m_bulk = false;
        break;
    case ActionUnskinAll: {
        m_on = false;
        Purge();
        const auto skinners = SkinnersOf(&data);
        // Only the newest skinner of this data, the last in the list, is unskinned.
        if (!skinners.empty())
            UnskinOne(*skinners.back());
        break;
    }
    case ActionSkinChanged: {
        Purge();
        const auto skinners = SkinnersOf(&data);
        if (!skinners.empty()) {
            // Only the first skinner of this data is refreshed: caption buttons dropped, borders
            // recalculated, then SkinChanged.
            skinners.front()->DropCaptionButtons();
            skinners.front()->CalcBorders();
            skinners.front()->SkinChanged();
        }
        break;
    }
    case ActionFreeDead:
        Purge();
        break;
    default:
        break;
    }
}

void TSkinManage::RunMainAction(TAction action, TSkinData& data)
{
    switch (action) {
    case ActionSkinAll:
        m_on = true;
        m_hideWhileStarting = false;
        m_bulk = true;
        Purge();
        if (Screen)
            for (int i = Screen->FormCount() - 1; i >= 0; --i)
                SkinForm(Screen->Forms(i));
        m_bulk = false;
        break;
    case ActionUnskinAll:
        m_on = false;
        Purge();
        UnskinAll(nullptr);
        break;
    case ActionSkinChanged: {
        Purge();
        const auto skinners = SkinnersOf(&data);
        // Every skinner's borders are recalculated before any SkinChanged runs.
        for (TWinSkinForm* skinner : skinners) {
            skinner->DropCaptionButtons();
            skinner->CalcBorders();
        }
        for (TWinSkinForm* skinner : skinners)
            skinner->SkinChanged();
        break;
    }
    case ActionFreeDead:
        Purge();
        break;
    case ActionReskin:
        // The old skinner must be removed first, because SkinWindow refuses a window that already
        // has one.
        if (TWinSkinForm* skinner = FindFormSkinner(m_reskinWindow)) {
            skinner->Unskin();
            RemoveFormSkinner(m_reskinWindow);
        }
        (void)SkinWindow(m_reskinWindow);
        break;
    default:
        break;
    }
}

void TSkinManage::UnskinOne(TWinSkinForm& skinner)
{
    // The handle is read before Unskin and removal destroy the skinner.
    const HWND window = skinner.Window();
    skinner.Unskin();
    RemoveFormSkinner(window);
    // A window that still exists is repainted at once without its skin.
    if (IsWindow(window)) {
        (void)InvalidateRect(window, nullptr, TRUE);
        (void)UpdateWindow(window);
    }
}

void TSkinManage::UnskinAll(const TSkinData* only)
{
    for (TWinSkinForm* skinner : SkinnersOf(only))
        UnskinOne(*skinner);
}

void TSkinManage::DropCaptionButtons(const TSkinData* data)
{
    for (TWinSkinForm* skinner : SkinnersOf(data))
        skinner->DropCaptionButtons();
}
