/*
 * Lists the built-in skinner kinds. Each name maps to a factory that builds a new skinner on each
 * call. Most kinds default-construct their class. A name with a suffix after a dot builds the same
 * class with a constructor argument instead.
 */
#include "libs/skin/controls/SkinControlKinds.h"

#include "libs/skin/controls/SkinBitButton.h"
#include "libs/skin/controls/SkinButton.h"
#include "libs/skin/controls/SkinCheckRadio.h"
#include "libs/skin/controls/SkinComBox.h"
#include "libs/skin/controls/SkinComboList.h"
#include "libs/skin/controls/SkinContainers.h"
#include "libs/skin/controls/SkinDateTime.h"
#include "libs/skin/controls/SkinEdit.h"
#include "libs/skin/controls/SkinFaces.h"
#include "libs/skin/controls/SkinHeader.h"
#include "libs/skin/controls/SkinObjImage.h"
#include "libs/skin/controls/SkinProgress.h"
#include "libs/skin/controls/SkinScrolling.h"
#include "libs/skin/controls/SkinStatusBar.h"
#include "libs/skin/controls/SkinTab.h"
#include "libs/skin/controls/SkinTrackBar.h"
#include "libs/skin/controls/SkinUpDown.h"

namespace {

template <typename T>
TSkinnerFactory Make()
{
    // The skinner is built as T and returned as an owning pointer to TSkinControl, the type every
    // factory in the map must return.
    return [] { return std::unique_ptr<TSkinControl>(std::make_unique<T>()); };
}

} // namespace

std::map<std::string, TSkinnerFactory> BuiltInSkinners()
{
    // Several names can share one class. "TSkinBitButton" and "TSkinBitButton.Png" differ only in
    // the "PngImage" argument. "TSkinScrollbar.Single" passes true. The two TSkinObjImage kinds
    // pass CheckItems or RadioItems.
    return {
        {"TSkinButton", Make<TSkinButton>()},
        {"TSkinBitButton", Make<TSkinBitButton>()},
        {"TSkinBitButton.Png",
         [] { return std::unique_ptr<TSkinControl>(std::make_unique<TSkinBitButton>("PngImage")); }},
        {"TSkinSpeedButton", Make<TSkinSpeedButton>()},
        {"TSkinMenuButton", Make<TSkinMenuButton>()},
        {"TSkinCheckBox", Make<TSkinCheckBox>()},
        {"TSkinRadioButton", Make<TSkinRadioButton>()},
        {"TSkinTrackBar", Make<TSkinTrackBar>()},
        {"TSkinUpDown", Make<TSkinUpDown>()},
        {"TSkinProgress", Make<TSkinProgress>()},
        {"TSkinEdit", Make<TSkinEdit>()},
        {"TSkinComBox", Make<TSkinComBox>()},
        {"TComboxScrollBar", Make<TComboxScrollBar>()},
        {"TSkinDateTime", Make<TSkinDateTime>()},
        {"TSkinScrollbar", Make<TSkinScrollbar>()},
        {"TSkinScrollbar.Single", [] { return std::unique_ptr<TSkinControl>(std::make_unique<TSkinScrollbar>(true)); }},
        {"TSkinScrollbarH", Make<TSkinScrollbarH>()},
        {"TSkinScControl", Make<TSkinScControl>()},
        {"TSkinHeader", Make<TSkinHeader>()},
        {"TSkinListView", Make<TSkinListView>()},
        {"TSkinSizer", Make<TSkinSizer>()},
        {"TSkinTabSheet", Make<TSkinTabSheet>()},
        {"TSkinBoxH", Make<TSkinBoxH>()},
        {"TSkinObjImage.Check",
         [] { return std::unique_ptr<TSkinControl>(std::make_unique<TSkinObjImage>(TSkinObjImage::CheckItems)); }},
        {"TSkinObjImage.Radio",
         [] { return std::unique_ptr<TSkinControl>(std::make_unique<TSkinObjImage>(TSkinObjImage::RadioItems)); }},
        {"TSkinStatusBar", Make<TSkinStatusBar>()},
        {"TSkinGroupBox", Make<TSkinGroupBox>()},
        {"TSkinBox", Make<TSkinBox>()},
        {"TSkinTab", Make<TSkinTab>()},
        {"TSkinTabBtn", Make<TSkinTabBtn>()},
    };
}
