/*
 * Registers the classes of each control unit with the class library, one call per unit, so that
 * form data can create them by name.
 */
#include "libs/controls/KvControlLibrary.h"

#include "libs/controls/KvButton.h"
#include "libs/controls/KvEdit.h"
#include "libs/controls/KvFrameController.h"
#include "libs/controls/KvLEDDisplay.h"
#include "libs/controls/KvLabel.h"
#include "libs/controls/KvProgressBar.h"
#include "libs/controls/KvRadChk.h"
#include "libs/controls/KvTabsPages.h"

void RegisterControlLibraryClasses()
{
    RegisterFrameControllerClasses();
    RegisterBorderClasses();
    RegisterKvLabelClasses();
    RegisterKvEditClasses();
    RegisterKvButtonClasses();
    RegisterKvRadChkClasses();
    RegisterKvProgressBarClass();
    RegisterKvPageControlClasses();
}
