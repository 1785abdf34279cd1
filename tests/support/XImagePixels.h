#pragma once

// Only for the kit's .cpp files that talk to an X server: Xlib's macros stay out of the tests.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>

// The 8-bit channel a mask selects from a pixel value.
[[nodiscard]] inline std::uint32_t XImageChannel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long top = mask >> std::countr_zero(mask);
    return static_cast<std::uint32_t>(value * 255 / top);
}

// The colour (0xRRGGBB) of an image's pixel.
[[nodiscard]] inline std::uint32_t XImageColour(XImage* image, int x, int y)
{
    const unsigned long pixel = XGetPixel(image, x, y);
    return XImageChannel(pixel, image->red_mask) << 16 | XImageChannel(pixel, image->green_mask) << 8 |
           XImageChannel(pixel, image->blue_mask);
}
