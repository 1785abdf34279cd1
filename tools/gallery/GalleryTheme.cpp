/*
 * Adds a right-click popup with one radio item per look. A click switches the visual style live,
 * then re-checks whichever item matches the style now in force.
 */
#include "tools/gallery/GalleryTheme.h"

#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/theme/UxTheme.h"

#include <vector>

namespace {

struct Look {
    const char* caption;
    bool active;
    const char* scheme;
};

constexpr Look Looks[] = {{"&Classic look", false, "NORMALCOLOR"},
                          {"&Blue", true, "NORMALCOLOR"},
                          {"&Olive", true, "HOMESTEAD"},
                          {"&Silver", true, "METALLIC"}};

// The classic entry matches whenever styles are off, whatever the scheme. A styled entry also
// needs the scheme name, so Olive matches only an active HOMESTEAD.
[[nodiscard]] bool IsCurrent(const Look& look)
{
    const VisualStyleSetting setting = CurrentVisualStyleSetting();
    return setting.active == look.active && (!look.active || setting.colorName == look.scheme);
}

} // namespace

void AddThemeSwitch(TForm& form)
{
    auto* menu = new TPopupMenu(&form);
    std::vector<TMenuItem*> items;
    for (const Look& look : Looks) {
        auto* item = new TMenuItem(&form);
        item->SetCaption(look.caption);
        item->SetRadioItem(true);
        menu->Items()->Add(item);
        items.push_back(item);
    }
    // The lambda copies the item list, so each click handler keeps it after AddThemeSwitch
    // returns.
    const auto markCurrent = [items] {
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i]->SetChecked(IsCurrent(Looks[i]));
    };
    markCurrent();
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->SetOnClick(TNotifyEvent::FromFunction([&look = Looks[i], markCurrent](TObject*) {
            SwitchVisualStyle(look.active ? TRUE : FALSE, look.scheme);
            // The checks are recomputed from the current setting, not set on the clicked item.
            markCurrent();
        }));
    form.SetPopupMenu(menu);
}
