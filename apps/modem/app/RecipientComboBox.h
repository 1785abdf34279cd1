#pragma once

#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"

// The SMS page's recipients: a simple combo box whose list draws each name on one line that ends
// in "..." when the list's width cuts it, as the page's other lists do.
class TRecipientComboBox : public TComboBox {
    CLASSLIB_DECLARE_CLASS;

    explicit TRecipientComboBox(TComponent* owner) : TComboBox(owner) {}

protected:
    void CreateParams(TCreateParams& params) override;
    void DrawItem(int index, TRect rect, TOwnerDrawState state) override;
};
