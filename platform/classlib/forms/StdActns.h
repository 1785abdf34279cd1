#pragma once

#include "platform/classlib/forms/ActnList.h"

// The standard edit actions. Without an OnExecute of their own they act on the focused control:
// it takes them through CM_ACTIONEXECUTE and says through CM_ACTIONUPDATE whether they can run
// now (lParam: the action; a control that takes one answers 1). With no control to take one, it
// is disabled.
class TEditAction : public TAction {
    CLASSLIB_DECLARE_CLASS;
    using TAction::TAction;

    bool Execute() override;
};

class TEditCut : public TEditAction {
    CLASSLIB_DECLARE_CLASS;
    using TEditAction::TEditAction;
};

class TEditCopy : public TEditAction {
    CLASSLIB_DECLARE_CLASS;
    using TEditAction::TEditAction;
};

class TEditPaste : public TEditAction {
    CLASSLIB_DECLARE_CLASS;
    using TEditAction::TEditAction;
};

class TEditSelectAll : public TEditAction {
    CLASSLIB_DECLARE_CLASS;
    using TEditAction::TEditAction;
};

class TEditDelete : public TEditAction {
    CLASSLIB_DECLARE_CLASS;
    using TEditAction::TEditAction;
};
