/*
 * Makes one gallery column: a captioned group box on the page, filled by each filler in order
 * through one shared builder.
 */
#include "tools/gallery/GalleryColumn.h"

#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"

namespace gallery {

void BuildColumn(TWinControl& page, const RECT& where, const char* caption, bool enabled,
                 std::initializer_list<TColumnFiller> fillers)
{
    auto* column = new TGroupBox(&page);
    column->SetParent(&page);
    column->SetBounds(where.left, where.top, where.right - where.left, where.bottom - where.top);
    column->SetCaption(caption);
    TColumnBuilder builder(&page, column);
    for (TColumnFiller fill : fillers)
        fill(builder);
    // Disabling waits until every filler has run, so it reaches every control the builder kept.
    if (!enabled)
        builder.DisableAll();
}

} // namespace gallery
