#pragma once

#include "platform/classlib/forms/Controls.h"
#include "platform/winapi/gdi/WinGdi.h"

#include <string>

// One page of the gallery: a bare container that fills the window's client area and owns and holds
// the page's controls, so that a page is built out of sight, shown in one step and freed whole.
// It is placed on `window`, at the top left, `clientSize` large, and hidden until shown.
class TGalleryPage : public TWinControl {
public:
    TGalleryPage(TWinControl& window, std::string title, SIZE clientSize);
    ~TGalleryPage() override;

    [[nodiscard]] const std::string& Title() const { return m_title; }
    [[nodiscard]] SIZE ClientSize() const { return m_clientSize; }

private:
    std::string m_title;
    SIZE m_clientSize;
};

// The client size of a window whose whole rectangle, sizeable frame and caption included, is
// `window`: the pages laid out for such a window keep that room under any frame or menu bar.
[[nodiscard]] SIZE ClientSizeInside(const RECT& window);
