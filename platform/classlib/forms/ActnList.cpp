/*
 * Implements the links between actions and their clients, the lists that hold and free actions,
 * and how an action's state reaches the controls that show it. A link's SetAction and an action's
 * SetActionList each keep the vector on the other side in step, and the destructors undo both
 * ties. Update asks OnUpdate first and otherwise offers the action to the focused control as
 * CM_ACTIONUPDATE. The TCustomAction setters pass each new value to every TActionLink client
 * before storing it, so each link can still compare the client's value with the action's old one.
 */
#include "platform/classlib/forms/ActnList.h"

#include "platform/classlib/forms/Controls.h"

#include <algorithm>

CLASSLIB_IMPLEMENT_CLASS(TBasicActionLink, TObject, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TBasicAction, TComponent, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TCustomAction, TBasicAction, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TAction, TCustomAction, ComponentCreator<TAction>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TActionLink, TBasicActionLink, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TActionList, TComponent, ComponentCreator<TActionList>, nullptr)

// ---- TBasicActionLink

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

// Takes this link out of the old action's client vector and adds it to the new one's; null only
// unlinks. Returning early for the same action keeps it from being listed twice.
void TBasicActionLink::SetAction(TBasicAction* action)
{
    if (action == m_action)
        return;
    if (m_action) {
        auto& clients = m_action->m_clients;
        clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
    }
    m_action = action;
    if (m_action)
        m_action->m_clients.push_back(this);
}

// False without an action; otherwise whatever the action's ExecuteTarget answers.
bool TBasicActionLink::Execute(TObject* target) { return m_action && m_action->ExecuteTarget(target); }

// ---- TBasicAction

TBasicAction::TBasicAction(TComponent* owner) : TComponent(owner) {}

// The clients keep their links, which no longer name an action.
TBasicAction::~TBasicAction()
{
    // Leaving the list first takes this action out of its m_actions, so the list will not free it
    // a second time.
    SetActionList(nullptr);
    // Each SetAction(nullptr) erases the link from m_clients, so the vector shrinks on every turn
    // and the loop ends once it is empty.
    while (!m_clients.empty())
        m_clients.back()->SetAction(nullptr);
}

// Mirrors TBasicActionLink::SetAction for the list side: it leaves the old list's vector, joins
// the new one, and null leaves without joining.
void TBasicAction::SetActionList(TActionList* list)
{
    if (list == m_actionList)
        return;
    if (m_actionList)
        std::erase(m_actionList->m_actions, this);
    m_actionList = list;
    if (m_actionList)
        m_actionList->m_actions.push_back(this);
}

bool TBasicAction::Execute()
{
    if (!m_onExecute.Assigned())
        return false;
    m_onExecute(this);
    return true;
}

bool TBasicAction::ExecuteTarget(TObject*) { return Execute(); }

// OnUpdate wins when assigned and counts as done; otherwise the result depends on whether the
// focused control handled CM_ACTIONUPDATE.
bool TBasicAction::Update()
{
    if (m_onUpdate.Assigned()) {
        m_onUpdate(this);
        return true;
    }
    return FocusedControlTakes(CM_ACTIONUPDATE, *this);
}

// ---- TActionList

TActionList::~TActionList()
{
    // Each delete runs ~TBasicAction, which removes the action from m_actions, so the vector
    // shrinks until it is empty.
    while (!m_actions.empty())
        delete m_actions.back();
}

void TActionList::UpdateActions()
{
    // Loops over a copy, so an update that adds an action to this list, or takes one out, does not
    // change the vector being walked.
    const std::vector<TBasicAction*> actions = m_actions;
    for (TBasicAction* action : actions)
        (void)action->Update();
}

void UpdateActionLists(const TComponent& owner)
{
    // Read afresh each turn: an update may add or free components.
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (auto* list = dynamic_cast<TActionList*>(owner.Components(i)))
            list->UpdateActions();
}

// FindControl maps this thread's focus window to a control; it is null when the window is not one.
// A nonzero Perform result means the control took the message.
bool FocusedControlTakes(UINT msg, TBasicAction& action)
{
    TWinControl* focused = TWinControl::FindControl(GetFocus());
    return focused && focused->Perform(msg, 0, reinterpret_cast<LPARAM>(&action)) != 0;
}

// ---- TCustomAction

TCustomAction::TCustomAction(TComponent* owner) : TBasicAction(owner) {}

// Walks a copy of the clients and passes over any link that is not a TActionLink, which has no
// properties to set.
template <class Apply>
void TCustomAction::ForEachActionLink(Apply apply)
{
    const std::vector<TBasicActionLink*> clients = Clients();
    for (TBasicActionLink* client : clients)
        if (auto* link = dynamic_cast<TActionLink*>(client))
            apply(*link);
}

// Each setter tells the links before it stores the value: a client follows while its value
// still equals the action's old one.
void TCustomAction::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    ForEachActionLink([value](TActionLink& link) { link.SetEnabled(value); });
    m_enabled = value;
}

void TCustomAction::SetHint(const std::string& value)
{
    if (value == m_hint)
        return;
    ForEachActionLink([&value](TActionLink& link) { link.SetHint(value); });
    m_hint = value;
}

void TCustomAction::SetShortCut(TShortCut value)
{
    if (value == m_shortCut)
        return;
    ForEachActionLink([value](TActionLink& link) { link.SetShortCut(value); });
    m_shortCut = value;
}

void TCustomAction::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    ForEachActionLink([value](TActionLink& link) { link.SetVisible(value); });
    m_visible = value;
}

void TCustomAction::SetChecked(bool value)
{
    if (value == m_checked)
        return;
    ForEachActionLink([value](TActionLink& link) { link.SetChecked(value); });
    m_checked = value;
}

void TCustomAction::SetImageIndex(int value)
{
    if (value == m_imageIndex)
        return;
    ForEachActionLink([value](TActionLink& link) { link.SetImageIndex(value); });
    m_imageIndex = value;
}

bool TCustomAction::Execute() { return m_enabled && TBasicAction::Execute(); }

// When neither OnUpdate nor the focused control handled the update, an enabled action without
// OnExecute is disabled. Example: enabled, no handlers, focus refuses, so SetEnabled(false). A
// disabled action is never re-enabled here.
bool TCustomAction::Update()
{
    if (TBasicAction::Update())
        return true;
    if (m_enabled)
        SetEnabled(OnExecute().Assigned());
    return false;
}

// ---- TActionLink

bool TActionLink::IsEnabledLinked() const { return CustomAction() != nullptr; }
// The base link follows every property whenever its action is a TCustomAction; descendants narrow
// this per property.
bool TActionLink::IsHintLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() const { return CustomAction() != nullptr; }
