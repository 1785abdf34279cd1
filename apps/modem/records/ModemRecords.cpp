/*
 * Splits an SMS queue item at its first two stars. With no star the whole item is the number, with
 * one star the rest is the name, and any further stars stay in the text: "5551234*Bob*2*3=6" gives
 * the text "2*3=6".
 */
#include "apps/modem/records/ModemRecords.h"

TSmsItem SplitSmsItem(std::string_view item)
{
    TSmsItem split;
    const std::size_t first = item.find('*');
    if (first == std::string_view::npos) {
        split.number = item;
        return split;
    }
    split.number = item.substr(0, first);
    const std::size_t second = item.find('*', first + 1);
    if (second == std::string_view::npos) {
        split.name = item.substr(first + 1);
        return split;
    }
    split.name = item.substr(first + 1, second - first - 1);
    split.text = item.substr(second + 1);
    return split;
}
