/*
 * Keeps a glyph button's checked state in step with its action without firing clicks. The action
 * link pushes the action's state through SetCheckedWithoutClick, which runs SetChecked with
 * m_clicksDisabled raised so that Click skips the base click. IsCheckedStored leaves Checked out
 * of form data while the link is tied.
 */
#include "libs/controls/KvRadChk.h"

CLASSLIB_IMPLEMENT_CLASS(TKvCheckedActionLink, TKvButtonActionLink, nullptr, nullptr)

bool TKvCheckedActionLink::IsCheckedLinked() const
{
    // The link counts as tied only while the button's state already matches the action's.
    return TKvButtonActionLink::IsCheckedLinked() && m_glyphButton.Checked() == CustomAction()->Checked();
}

void TKvCheckedActionLink::SetChecked(bool value)
{
    if (IsCheckedLinked())
        m_glyphButton.SetCheckedWithoutClick(value);
}

void TKvCustomGlyphButton::SetCheckedWithoutClick(bool value)
{
    controls::detail::WithFlag(*this, m_clicksDisabled, [&] { SetChecked(value); });
}

bool TKvCustomGlyphButton::IsCheckedStored() const { return !ActionLink() || !ActionLink()->IsCheckedLinked(); }

void TKvCustomGlyphButton::Click()
{
    if (!m_clicksDisabled)
        TKvCustomButton::Click();
}

std::unique_ptr<TKvButtonActionLink> TKvCustomGlyphButton::CreateActionLink()
{
    return std::make_unique<TKvCheckedActionLink>(*this);
}

void TKvCustomGlyphButton::ActionChange(TBasicAction* sender, bool checkDefaults)
{
    TKvCustomButton::ActionChange(sender, checkDefaults);
    const auto* action = dynamic_cast<const TCustomAction*>(sender);
    // With checkDefaults set, a button that is already checked keeps its state.
    if (action && (!checkDefaults || !Checked()))
        SetCheckedWithoutClick(action->Checked());
}
