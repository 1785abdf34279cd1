#pragma once

#include "tools/gallery/GalleryPage.h"

// The gallery's standard page: every standard control twice, enabled on the left and disabled on
// the right (see GalleryLayout.h for where each one lies).
class TStandardGalleryPage : public TGalleryPage {
public:
    explicit TStandardGalleryPage(TWinControl& window);
};
