#pragma once

#include "platform/classlib/core/Colors.h"

#include <string>

class TDBGridGx;

// The lists of the main window, each with its own columns.
enum class TManagerList {
    PhonebookAll,   // the phonebook's "All" tab
    PhonebookGroup, // its "Family", "Friend" and "Office" tabs
    Inbox,
    Outbox,
    SentBox,
    Templates,
    CallLog, // dialled and received calls
    MissedCalls,
};

// The row colours every list shares: odd record numbers sky blue, even ones money green; an unread
// message takes the menu-highlight colour instead.
[[nodiscard]] TColor ManagerRowColour(int recNo, bool unread);

// Paints `grid`'s rows as every list of the main window does: the row colours, and the record
// number in the first column. The main window's form data gives each list the rest: whole rows
// selected, titles and the record mark, no inserting or appending of its own (only the SMS boxes
// delete on the grid's own Ctrl+Delete, after its question; the other lists change rows only
// through their pages' buttons and menus), its columns, read-only but for the phonebook's tick and
// the call log's duration, and its data source.
void PaintManagerGrid(TDBGridGx& grid, TManagerList list);

// The phonebook query's filter for tab `tabIndex` of the phonebook (0 "All": none, 1-3 the group).
[[nodiscard]] std::string PhonebookGroupFilter(int tabIndex);
