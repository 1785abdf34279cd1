#include "apps/modem/app/RecipientComboBox.h"

#include "apps/modem/app/PageWiring.h"

#include "platform/winapi/controls/ComboBox.h"

CLASSLIB_IMPLEMENT_CLASS(TRecipientComboBox, TComboBox, ComponentCreator<TRecipientComboBox>, nullptr)

// The list's rows are drawn here, in the rows' height the combo box gives them.
void TRecipientComboBox::CreateParams(TCreateParams& params)
{
    TComboBox::CreateParams(params);
    params.Style |= CBS_OWNERDRAWFIXED;
}

void TRecipientComboBox::DrawItem(int index, TRect rect, TOwnerDrawState)
{
    DrawEndCutRow(*Canvas(), rect, Items()->Strings(index));
}
