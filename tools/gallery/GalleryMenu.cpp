#include "tools/gallery/GalleryMenu.h"

#include "platform/classlib/core/Timers.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/winapi/user/WinUser.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Long enough for the form to have shown and been skinned: the timer waits behind its painting.
constexpr unsigned OPEN_DELAY_MS = 200;

TMenuItem* AddItem(TForm& form, TMenuItem* parent, const std::string& caption)
{
    auto* item = new TMenuItem(&form);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

void OnClick(TMenuItem* item, std::function<void()> action)
{
    item->SetOnClick(TNotifyEvent::FromFunction([action = std::move(action)](TObject*) { action(); }));
}

constexpr struct {
    GalleryPage page;
    const char* caption;
} Pages[] = {{GalleryPage::Standard, "&Standard controls"},
             {GalleryPage::Controls, "&Product controls"},
             {GalleryPage::Tabs, "&Tabs"},
             {GalleryPage::GridTools, "&Grid tools"}};

// The View drop-down's radio items, one a page, with the shown page's checked: a page picked from
// it or by Next page is shown and becomes the checked one.
class TPagePicker {
public:
    TPagePicker(GalleryPage shown, ShowGalleryPage showPage) : m_shown(shown), m_showPage(std::move(showPage)) {}

    // Fills `view` with the items, each picking its page through `picker`.
    static void AddItems(TForm& form, TMenuItem* view, const std::shared_ptr<TPagePicker>& picker);
    void Pick(GalleryPage page);
    [[nodiscard]] GalleryPage Shown() const { return m_shown; }

private:
    GalleryPage m_shown;
    ShowGalleryPage m_showPage;
    std::vector<TMenuItem*> m_items;
};

void TPagePicker::AddItems(TForm& form, TMenuItem* view, const std::shared_ptr<TPagePicker>& picker)
{
    for (const auto& entry : Pages) {
        TMenuItem* item = AddItem(form, view, entry.caption);
        item->SetRadioItem(true);
        item->SetChecked(entry.page == picker->m_shown);
        OnClick(item, [picker, page = entry.page] { picker->Pick(page); });
        picker->m_items.push_back(item);
    }
}

void TPagePicker::Pick(GalleryPage page)
{
    if (page == m_shown)
        return;
    m_shown = page;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (Pages[i].page == page)
            m_items[i]->SetChecked(true);
    m_showPage(page);
}

GalleryPage NextGalleryPage(GalleryPage page)
{
    switch (page) {
    case GalleryPage::Standard:
        return GalleryPage::Controls;
    case GalleryPage::Controls:
        return GalleryPage::Tabs;
    case GalleryPage::Tabs:
        return GalleryPage::GridTools;
    case GalleryPage::GridTools:
        return GalleryPage::Standard;
    }
    return GalleryPage::Standard;
}

// The box names the program as its window does.
void ShowAbout(TForm& form)
{
    const std::string name = form.Caption();
    (void)MessageBoxA(form.Handle(),
                      (name + "\nEvery control of the class library and of our own control library.").c_str(),
                      ("About " + name).c_str(), MB_OK | MB_ICONINFORMATION);
}

} // namespace

void AddGalleryMenu(TForm& form, GalleryPage shown, bool open, ShowGalleryPage showPage)
{
    auto* menu = new TMainMenu(&form);
    TMenuItem* file = AddItem(form, menu->Items(), "&File");
    const auto picker = std::make_shared<TPagePicker>(shown, std::move(showPage));
    TMenuItem* next = AddItem(form, file, "&Next page");
    next->SetShortCut(TextToShortCut("Ctrl+N"));
    OnClick(next, [picker] { picker->Pick(NextGalleryPage(picker->Shown())); });
    AddItem(form, file, "&Save")->SetEnabled(false);
    AddItem(form, file, cLineCaption);
    TMenuItem* onTop = AddItem(form, file, "Stay on &top");
    onTop->SetAutoCheck(true);
    OnClick(onTop, [&form, onTop] { form.SetFormStyle(onTop->Checked() ? fsStayOnTop : fsNormal); });
    AddItem(form, file, cLineCaption);
    TMenuItem* exit = AddItem(form, file, "E&xit");
    exit->SetDefault(true);
    OnClick(exit, [&form] { form.Close(); });
    TMenuItem* view = AddItem(form, menu->Items(), "&View");
    TPagePicker::AddItems(form, view, picker);
    TMenuItem* help = AddItem(form, menu->Items(), "&Help");
    OnClick(AddItem(form, help, "&About"), [&form] { ShowAbout(form); });
    // The window grows by the bar: the controls keep all the room they were laid out in. Only a
    // form with its window knows at once how much room the bar takes.
    form.HandleNeeded();
    const int clientHeight = form.ClientHeight();
    form.SetMenu(menu);
    form.SetClientHeight(clientHeight);
    if (!open)
        return;
    auto* timer = new TTimer(&form);
    timer->SetInterval(OPEN_DELAY_MS);
    timer->SetOnTimer(TNotifyEvent::FromFunction([timer, &form](TObject*) {
        timer->SetEnabled(false);
        // As Alt+F does: the keyboard opens the File drop-down.
        (void)PostMessageA(form.Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'f');
    }));
}
