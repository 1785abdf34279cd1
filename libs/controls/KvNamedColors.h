#pragma once

#include "platform/classlib/core/Colors.h"

#include <span>
#include <string_view>

// The control library's named colours: the system colours and the forty colours of the office
// palette, each with the name a colour chooser shows for it.
struct TKvNamedColor {
    TColor color;
    std::string_view name;
};

// All of them: the system colours from "Menu Bar" down to "Scroll Bar", then the palette from
// "White" to "Black".
[[nodiscard]] std::span<const TKvNamedColor> KvNamedColors();
// The colour of an exactly written name; false for a name not in the table.
[[nodiscard]] bool KvNamedColorToColor(std::string_view name, TColor& color);
// The name of a colour in the table; empty for any other colour.
[[nodiscard]] std::string_view KvColorToNamedColor(TColor color);
