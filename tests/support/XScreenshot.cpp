#include "tests/support/XScreenshot.h"

#include "tests/support/XImagePixels.h"

#include <cstring>
#include <thread>
#include <utility>

namespace {

// Xvfb's 24-bit screen comes as 32-bit pixels 0x00RRGGBB: copied row by row, not pixel by pixel.
bool HoldsRgbWords(const XImage& image)
{
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xFF0000 &&
           image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

void ReadPixels(XImage* image, Screenshot& shot)
{
    const auto width = static_cast<std::size_t>(shot.width);
    shot.pixels.resize(width * static_cast<std::size_t>(shot.height));
    for (int y = 0; y < shot.height; ++y) {
        std::uint32_t* row = shot.pixels.data() + static_cast<std::size_t>(y) * width;
        if (HoldsRgbWords(*image)) {
            std::memcpy(row, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line, width * 4);
            for (std::size_t x = 0; x < width; ++x)
                row[x] &= 0xFFFFFF;
        } else {
            for (int x = 0; x < shot.width; ++x)
                row[x] = XImageColour(image, x, y);
        }
    }
}

} // namespace

std::uint32_t Screenshot::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFF;
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

std::optional<Screenshot> TakeXScreenshot(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return std::nullopt;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    std::optional<Screenshot> shot;
    if (image) {
        shot.emplace();
        shot->width = attributes.width;
        shot->height = attributes.height;
        ReadPixels(image, *shot);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return shot;
}

Screenshot AwaitStillScreen(const std::string& displayName, const std::function<bool(const Screenshot&)>& done,
                            std::chrono::milliseconds still, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    Screenshot shot;
    bool reached = false;
    auto stillSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        auto taken = TakeXScreenshot(displayName);
        if (!taken)
            continue;
        const bool same = taken->pixels == shot.pixels;
        shot = std::move(*taken);
        if (!reached || !same)
            stillSince = std::chrono::steady_clock::now();
        reached = reached || done(shot);
        if (reached && std::chrono::steady_clock::now() - stillSince >= still)
            break;
    }
    return shot;
}
