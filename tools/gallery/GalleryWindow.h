#pragma once

#include "platform/classlib/forms/Forms.h"
#include "tools/gallery/GalleryMenu.h"

class TGalleryPage;

// The gallery's one window. It shows one page at a time; another page takes the shown one's place
// inside the same window, which keeps its place on the screen, its menu bar and its style, and
// takes the new page's title and client size.
class TGalleryWindow : public TForm {
    CLASSLIB_DECLARE_CLASS;

    explicit TGalleryWindow(TComponent* owner);

    // The new page is built out of sight while the shown one stays on the screen, then shown in
    // one step as the old one is freed: no empty window shows between the two. The new page's first
    // control takes the focus, and the window paints once, frame included, before it takes the new
    // page's size.
    void ShowPage(GalleryPage page);
    [[nodiscard]] TGalleryPage* Page() const { return m_page; }

private:
    void FitToPage();

    TGalleryPage* m_page = nullptr;
};
