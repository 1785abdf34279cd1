#pragma once

#include "tools/gallery/GalleryPage.h"

// The gallery's tabs page: the control library's page control in every tab shape on every side
// (see TabsGalleryLayout.h for where each one lies).
class TTabsGalleryPage : public TGalleryPage {
public:
    explicit TTabsGalleryPage(TWinControl& window);
};
