#include "tools/gallery/GallerySkin.h"

#include "libs/skin/SkinManage.h"
#include "libs/skin/SkinTypes.h"
#include "libs/skin/data/SkinData.h"
#include "platform/classlib/core/Streams.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/user/WinUser.h"

#include <filesystem>
#include <iostream>

bool SkinGallery(TForm& form, const std::string& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        std::cerr << "gallery: no skin file " << file << "\n";
        return false;
    }
    auto* data = new TSkinData(&form);
    TFileStream package(file, fmOpenRead);
    if (!data->LoadSkinFromStream(package)) {
        std::cerr << "gallery: " << file << " is not a skin package that loads\n";
        return false;
    }
    // Progress bars, date-time pickers and the grid's combo box and calculator are skinned only when
    // the settings name their class.
    (void)data->Skin3rd()->Add("TProgressBar=progress");
    (void)data->Skin3rd()->Add("TDateTimePicker=datetimepicker");
    (void)data->Skin3rd()->Add("TDBComboBoxGx=edit");
    (void)data->Skin3rd()->Add("TCalculatorGx=panel");
    data->SetActive(true);
    return true;
}

void EndGallerySkin() { FreeSkinManager(); }

void SkinAddedControls(TForm& form)
{
    // A skinned window's start skins every control it does not yet skin; a later start leaves
    // its frame as it is.
    if (form.HandleAllocated() && SendMessageA(form.Handle(), WM_SKIN_QUERYSKINNED, 0, 0) == 1)
        (void)SendMessageA(form.Handle(), WM_SKIN_START, 0, SkinStartParam);
}
