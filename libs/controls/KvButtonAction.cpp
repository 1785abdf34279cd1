/*
 * Links the library buttons to actions. SetAction creates the link on first use and hands it the
 * action; a null action frees the link. ActionChange then copies the action's enabled state, hint
 * and visibility, and the bit button also copies its image index. A click with no OnClick handler
 * of its own runs the action.
 */
#include "libs/controls/KvButton.h"

CLASSLIB_IMPLEMENT_CLASS(TKvButtonActionLink, TActionLink, nullptr, nullptr)

// ---- The button's action

TKvCustomButton::~TKvCustomButton() = default;

TBasicAction* TKvCustomButton::Action() const { return m_actionLink ? m_actionLink->Action() : nullptr; }

void TKvCustomButton::SetAction(TBasicAction* action)
{
    if (!action) {
        m_actionLink.reset();
        return;
    }
    if (!m_actionLink)
        m_actionLink = CreateActionLink();
    m_actionLink->SetAction(action);
    // While form data loads, only the values that still hold their defaults (enabled, empty hint,
    // visible) are taken, so loaded values stay.
    ActionChange(action, IsLoading());
}

std::unique_ptr<TKvButtonActionLink> TKvCustomButton::CreateActionLink()
{
    return std::make_unique<TKvButtonActionLink>(*this);
}

void TKvCustomButton::ActionChange(TBasicAction* sender, bool checkDefaults)
{
    const auto* action = dynamic_cast<const TCustomAction*>(sender);
    if (!action)
        return;
    if (!checkDefaults || Enabled())
        SetEnabled(action->Enabled());
    if (!checkDefaults || Hint().empty())
        SetHint(action->Hint());
    if (!checkDefaults || Visible())
        SetVisible(action->Visible());
}

void TKvCustomButton::Click()
{
    // The action runs only when there is no handler and a link exists; if Execute returns false,
    // the inherited click still runs.
    if (!OnClick().Assigned() && m_actionLink && m_actionLink->Execute(this))
        return;
    TCustomControl::Click();
}

// ---- The bit button's action

void TKvBitBtn::ActionChange(TBasicAction* sender, bool checkDefaults)
{
    TKvButton::ActionChange(sender, checkDefaults);
    const auto* action = dynamic_cast<const TCustomAction*>(sender);
    // Under checkDefaults an image index is taken only while the button has none (-1).
    if (action && (!checkDefaults || ImageIndex() == -1))
        SetImageIndex(action->ImageIndex());
}
