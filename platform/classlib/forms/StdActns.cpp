#include "platform/classlib/forms/StdActns.h"

#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/ControlsMessages.h"

namespace {

// The focused control of this thread, when it is one of ours.
[[nodiscard]] TWinControl* FocusedControl() { return TWinControl::FindControl(GetFocus()); }

[[nodiscard]] bool SendToFocused(UINT msg, TBasicAction& action)
{
    TWinControl* control = FocusedControl();
    return control && control->Perform(msg, 0, reinterpret_cast<LPARAM>(&action)) != 0;
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TEditAction, TAction, ComponentCreator<TEditAction>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TEditCut, TEditAction, ComponentCreator<TEditCut>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TEditCopy, TEditAction, ComponentCreator<TEditCopy>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TEditPaste, TEditAction, ComponentCreator<TEditPaste>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TEditSelectAll, TEditAction, ComponentCreator<TEditSelectAll>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TEditDelete, TEditAction, ComponentCreator<TEditDelete>, nullptr)

bool TEditAction::Execute()
{
    if (OnExecute().Assigned())
        return TAction::Execute();
    return Enabled() && SendToFocused(CM_ACTIONEXECUTE, *this);
}

void TEditAction::Update()
{
    if (!SendToFocused(CM_ACTIONUPDATE, *this))
        SetEnabled(false);
}
