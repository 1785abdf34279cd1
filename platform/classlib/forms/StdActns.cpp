/*
 * Implements the class records for the standard edit actions and their shared Execute. Execute
 * runs an assigned OnExecute the usual way and otherwise hands the action to the focused control.
 */
#include "platform/classlib/forms/StdActns.h"

#include "platform/classlib/forms/ControlsMessages.h"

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
    // A disabled action returns false without asking any control.
    return Enabled() && FocusedControlTakes(CM_ACTIONEXECUTE, *this);
}
