/*
 * Registers the control library's classes first, then the panel class, for form data.
 */
#include "libs/panels/KvPanelLibrary.h"

#include "libs/controls/KvControlLibrary.h"
#include "libs/panels/KvPanel.h"

void RegisterPanelLibraryClasses()
{
    RegisterControlLibraryClasses();
    RegisterKvPanelClass();
}
