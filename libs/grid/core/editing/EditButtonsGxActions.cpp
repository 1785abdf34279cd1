/*
 * Links an edit button to its action and copies the action's state into the button.
 */
#include "libs/grid/core/editing/EditButtonsGx.h"

CLASSLIB_IMPLEMENT_CLASS(TEditButtonActionLinkGx, TActionLink, nullptr, nullptr)

// ---- TEditButtonActionLinkGx

bool TEditButtonActionLinkGx::IsShortCutLinked() const
{
    // The short cut follows the action only while the button's own short cut equals the action's,
    // so a button given its own short cut keeps it.
    return TActionLink::IsShortCutLinked() && m_client.ShortCut() == CustomAction()->ShortCut();
}

void TEditButtonActionLinkGx::SetShortCut(TShortCut value)
{
    if (IsShortCutLinked())
        m_client.SetShortCut(value);
}

// ---- TEditButtonGx's action

void TEditButtonGx::SetAction(TBasicAction* action)
{
    if (!action) {
        m_actionLink.reset();
        return;
    }
    if (!m_actionLink)
        m_actionLink = std::make_unique<TEditButtonActionLinkGx>(*this);
    m_actionLink->SetAction(action);
    ActionChange(action, action->ComponentState().Contains(csLoading));
}

void TEditButtonGx::ActionChange(TBasicAction* sender, bool checkDefaults)
{
    const auto* action = dynamic_cast<const TCustomAction*>(sender);
    if (!action)
        return;
    // While the action loads, values already changed are kept: enabled and visible are taken only
    // while still true, the hint only while empty, and the short cut only while none.
    if (!checkDefaults || Enabled())
        SetEnabled(action->Enabled());
    if (!checkDefaults || Hint().empty())
        SetHint(action->Hint());
    if (!checkDefaults || ShortCut() == scNone)
        SetShortCut(action->ShortCut());
    if (!checkDefaults || Visible())
        SetVisible(action->Visible());
}
