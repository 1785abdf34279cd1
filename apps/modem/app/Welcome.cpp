#include "apps/modem/app/Welcome.h"

#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/Pictures.h"
#include "apps/modem/app/RecipientComboBox.h"
#include "apps/modem/store/ModemDatabase.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/panels/KvPanelLibrary.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/data/SkinStore.h"

#include "platform/classlib/data/DB.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"

TFW* FW = nullptr;

namespace {

void DescribeSplash(TClassBuilder& c) { c.Field("ISplash", &TFW::ISplash); }

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TFW, TForm, ComponentCreator<TFW>, DescribeSplash)

TFW::TFW(TComponent* owner) : TForm(owner)
{
    SetOnCreate(TNotifyEvent::FromFunction([this](TObject*) { LoadPicture(*ISplash, "SPLASH"); }));
}

void RegisterModemClasses()
{
    RegisterDataClasses();
    // The call services' wait panel is the panel library's, with its label.
    RegisterPanelLibraryClasses();
    // The main window's form data carries the skin (a skin data component and a skin store) and the
    // SMS page's recipient list, a combo box of its own.
    RegisterClasses({TMainForm::StaticClass(), TFW::StaticClass(), TDBGridGx::StaticClass(), TSkinData::StaticClass(),
                     TSkinStore::StaticClass(), TRecipientComboBox::StaticClass()});
    RegisterModemDatabase();
}
