/*
 * Compares variants by value, recursing element by element into arrays, and maps colours to
 * image-list colour codes.
 */
#include "libs/grid/tools/toolctrls/ToolCtrlsGx.h"

#include "platform/rtl/Exceptions.h"
#include "platform/winapi/gdi/ImageLists.h"

#include <algorithm>

namespace {

bool ArraysEqual(const Variant& a, const Variant& b)
{
    // Arrays differ if their dimension counts or bounds differ. Elements are then compared with
    // VariantsEqual, so nested arrays recurse.
    if (VarArrayDimCount(a) != VarArrayDimCount(b) || a.LowBound() != b.LowBound() || a.HighBound() != b.HighBound())
        return false;
    for (int i = a.LowBound(); i <= a.HighBound(); ++i)
        if (!VariantsEqual(a.Element(i), b.Element(i)))
            return false;
    return true;
}

} // namespace

bool VariantsEqual(const Variant& a, const Variant& b)
{
    try {
        if (VarIsArray(a) != VarIsArray(b))
            return false;
        if (VarIsArray(a))
            return ArraysEqual(a, b);
        // Separates an empty variant from a non-empty one before the value comparison is tried.
        if (VarIsEmpty(a) != VarIsEmpty(b))
            return false;
        return a == b;
    } catch (const Exception&) {
        // Any library exception raised while comparing counts as unequal rather than propagating.
        return false;
    }
}

COLORREF ColorToImageListColor(TColor color)
{
    // The two sentinel colours map to the image list's special codes. Every other colour,
    // including system colours, is resolved to a plain RGB value.
    if (color == clNone)
        return CLR_NONE;
    if (color == clDefault)
        return CLR_DEFAULT;
    return ColorToRGB(color);
}
