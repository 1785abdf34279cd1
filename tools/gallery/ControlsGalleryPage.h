#pragma once

#include "tools/gallery/GalleryPage.h"

// The gallery's controls page: every control of the product's own control library in its styles,
// enabled on the left and disabled on the right (see ControlsGalleryLayout.h for where each one
// lies).
class TControlsGalleryPage : public TGalleryPage {
public:
    explicit TControlsGalleryPage(TWinControl& window);
};
