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
    // Nothing half-swapped shows (the old page cut to the new size, a frame left unpainted, a
    // focus mark coming late): the new page, its first control focused, paints and reaches the
    // screen whole before the window changes size, which a window manager carries out only later.
    if (onScreen)
        (void)SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
    SetCaption(m_page->Title());
    m_page->SetVisible(true);
    delete shown;
    if (onScreen) {
        m_page->SelectFirst();
        (void)SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
        (void)RedrawWindow(Handle(), nullptr, nullptr,
                           RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        (void)UpdateWindow(Handle());
    }
    FitToPage();
    // The change of size paints no more than what it uncovers.
    if (onScreen)
        (void)UpdateWindow(Handle());
}

// One request for both sides: a window manager shows no step between a new width and a new height.
void TGalleryWindow::FitToPage()
{
    const SIZE client = m_page->ClientSize();
    SetBounds(Left(), Top(), Width() + client.cx - ClientWidth(), Height() + client.cy - ClientHeight());
}
