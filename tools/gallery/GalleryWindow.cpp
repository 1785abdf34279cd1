#include "tools/gallery/GalleryWindow.h"

#include "tools/gallery/ControlsGalleryPage.h"
#include "tools/gallery/GalleryLayout.h"
#include "tools/gallery/GallerySkin.h"
#include "tools/gallery/GridToolsGalleryPage.h"
#include "tools/gallery/StandardGalleryPage.h"
#include "tools/gallery/TabsGalleryPage.h"

CLASSLIB_IMPLEMENT_CLASS(TGalleryWindow, TForm, ComponentCreator<TGalleryWindow>, nullptr)

namespace {

TGalleryPage* BuildPage(GalleryPage page, TGalleryWindow& window)
{
    switch (page) {
    case GalleryPage::Controls:
        return new TControlsGalleryPage(window);
    case GalleryPage::Tabs:
        return new TTabsGalleryPage(window);
    case GalleryPage::GridTools:
        return new TGridToolsGalleryPage(window);
    case GalleryPage::Standard:
        break;
    }
    return new TStandardGalleryPage(window);
}

} // namespace

TGalleryWindow::TGalleryWindow(TComponent* owner) : TForm(owner)
{
    // Every page is laid out for a window at the same place.
    SetLeft(gallery::WINDOW_RECT.left);
    SetTop(gallery::WINDOW_RECT.top);
}

void TGalleryWindow::ShowPage(GalleryPage page)
{
    TGalleryPage* shown = m_page;
    m_page = BuildPage(page, *this);
    // A skinned window takes the new controls into its skin before they show.
    SkinAddedControls(*this);
    const bool onScreen = HandleAllocated() && IsWindowVisible(Handle());
    // Nothing half-swapped shows (the old page at the new size, a frame left unpainted): the
    // window paints once, whole, when the new page is in place.
    if (onScreen)
        (void)SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
    SetCaption(m_page->Title());
    SetClientWidth(m_page->ClientSize().cx);
    SetClientHeight(m_page->ClientSize().cy);
    m_page->SetVisible(true);
    delete shown;
    if (onScreen) {
        (void)SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
        (void)RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        m_page->SelectFirst();
    }
}
