/*
 * Checks SplitSmsItem on a full item, extra stars, empty and missing fields, and an empty item;
 * each failure names the item it came from.
 */
#include "apps/modem/records/ModemRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitSmsItemTest, SplitsAtTheFirstTwoStars)
{
    struct Case {
        const char* item;
        const char *number, *name, *text;
    };
    // Stars after the second belong to the text, and an empty item gives three empty fields.
    const Case cases[] = {
        {"5551234*Bob*Hello", "5551234", "Bob", "Hello"},
        {"5551234*Bob*2*3=6 * yes", "5551234", "Bob", "2*3=6 * yes"},
        {"5551234**", "5551234", "", ""},
        {"5551234*Bob", "5551234", "Bob", ""},
        {"5551234", "5551234", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const TSmsItem item = SplitSmsItem(c.item);
        EXPECT_EQ(item.number, c.number) << c.item;
        EXPECT_EQ(item.name, c.name) << c.item;
        EXPECT_EQ(item.text, c.text) << c.item;
    }
}

} // namespace
