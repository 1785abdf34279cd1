#include "tools/gallery/GalleryPage.h"

#include "platform/winapi/user/WinUser.h"

#include <utility>

TGalleryPage::TGalleryPage(TWinControl& window, std::string title, SIZE clientSize)
    : TWinControl(&window), m_title(std::move(title)), m_clientSize(clientSize)
{
    // A container: its face is painted around its controls, never over them.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetVisible(false);
    SetBounds(0, 0, clientSize.cx, clientSize.cy);
    SetParent(&window);
}

TGalleryPage::~TGalleryPage()
{
    // As a form frees its components: the last made first, so that a control bound to another
    // (an up-down to its edit) lets it go before that one goes.
    DestroyComponents();
}

SIZE ClientSizeInside(const RECT& window)
{
    return SIZE{window.right - window.left - 2 * GetSystemMetrics(SM_CXFRAME),
                window.bottom - window.top - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION)};
}
