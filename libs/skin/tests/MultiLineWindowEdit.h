#pragma once

#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/winapi/controls/Edit.h"

// An edit in a multi-line window, as the grid tools' edits make theirs: the skin skins it as an
// edit, not as a memo.
class TMultiLineWindowEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    void CreateParams(TCreateParams& params) override
    {
        TEdit::CreateParams(params);
        params.Style |= ES_MULTILINE;
    }
};
