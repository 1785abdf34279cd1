/*
 * Builds the grid tools page in its constructor: each control is made with the page as owner,
 * sized from a rectangle of GridToolsGalleryLayout.h, parented to the page and then given the
 * state it shows. AddGrid makes a table in memory, fills it and opens it through one query, which
 * a data source then hands to the grid. A timer started at the end of the constructor waits for
 * the message loop before it focuses the combo box and drops its list.
 */
#include "tools/gallery/GridToolsGalleryPage.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/tools/CalculatorGx.h"
#include "libs/grid/tools/DBCtrlsGx.h"
#include "libs/grid/tools/DBCtrlsGxCheckBox.h"
#include "libs/grid/tools/DBCtrlsGxComboBox.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/core/Timers.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "tools/gallery/GridToolsGalleryLayout.h"

#include <string>
#include <tuple>

namespace {

using namespace gallery::gridtools;

// The layout gives corners; SetBounds wants a size. Row(0) is {100, 16, 260, 37}, which becomes
// SetBounds(100, 16, 160, 21).
void Place(TControl& control, TWinControl& page, const RECT& where)
{
    control.SetBounds(where.left, where.top, where.right - where.left, where.bottom - where.top);
    control.SetParent(&page);
}

// Label(row) sits 3 pixels below its control's top and ends 8 pixels before the controls' column:
// row 1 gives {12, 51, 92, 69}.
void AddLabel(TWinControl& page, int row, const char* text)
{
    auto* label = new TLabel(&page);
    label->SetCaption(text);
    Place(*label, page, Label(row));
}

// Shows the edit's first button in the given style and returns the edit, so callers can add a
// button to it or disable it.
TDBEditGx* AddEdit(TWinControl& page, int row, TEditButtonStyleGx style, const char* text)
{
    auto* edit = new TDBEditGx(&page);
    edit->EditButton()->SetVisible(true);
    edit->EditButton()->SetStyle(style);
    Place(*edit, page, Row(row));
    edit->SetEditorText(text);
    return edit;
}

// "Modem profile 1" steps to "Modem profile 2", "9" to "10"; a text that does not end in a
// number gets a 1.
std::string StepNumber(std::string text)
{
    std::size_t at = text.size();
    while (at > 0 && text[at - 1] == '9')
        text[--at] = '0';
    // When the carry runs past the start, or reaches a character that is not a digit, a "1" goes
    // in at `at`: "9" becomes "10", "abc" becomes "abc1" and "" becomes "1".
    if (at > 0 && text[at - 1] >= '0' && text[at - 1] < '9')
        ++text[at - 1];
    else
        text.insert(at, "1");
    return text;
}

} // namespace

TGridToolsGalleryPage::TGridToolsGalleryPage(TWinControl& window)
    : TGalleryPage(window, CAPTION, ClientSizeInside(WINDOW_RECT))
{
    AddLabel(*this, EDIT_ROW, "Edit");
    // The ellipsis opens the profile in a dialog, the plus steps to the next profile.
    TDBEditGx* edit = AddEdit(*this, EDIT_ROW, ebsEllipsisGx, "Modem profile 1");
    edit->EditButton()->SetOnClick(TButtonClickEventGx::FromFunction([edit](TObject*, bool& handled) {
        ShowMessage(edit->Text());
        handled = true;
    }));
    // A second button next to the first; both click handlers capture the edit and read or set its
    // text.
    auto* plus = static_cast<TEditButtonGx*>(edit->EditButtons()->Add());
    plus->SetStyle(ebsPlusGx);
    plus->SetOnClick(TButtonClickEventGx::FromFunction([edit](TObject*, bool& handled) {
        // "Modem profile 1" becomes "Modem profile 2"; after "Modem profile 9" it becomes "Modem
        // profile 10".
        edit->SetEditorText(StepNumber(edit->Text()));
        handled = true;
    }));
    AddLabel(*this, SPIN_ROW, "Spin");
    (void)AddEdit(*this, SPIN_ROW, ebsUpDownGx, "42");
    AddLabel(*this, DISABLED_ROW, "Disabled");
    AddEdit(*this, DISABLED_ROW, ebsDropDownGx, "Read only")->SetEnabled(false);

    AddLabel(*this, COMBO_ROW, "Combo box");
    // Items and KeyItems are filled in the same order, so each key stands at the index of its
    // item.
    m_combo = new TDBComboBoxGx(this);
    for (const char* item : {"Inbox", "Outbox", "Sent", "Drafts", "Archive"})
        m_combo->Items()->Add(item);
    for (const char* key : {"IN", "OUT", "SENT", "DRAFT", "ARCH"})
        m_combo->KeyItems()->Add(key);
    Place(*m_combo, *this, Row(COMBO_ROW));
    // "SENT" is the third key; with the lists in step, it picks "Sent" at index 2, the layout's
    // COMBO_SELECTED.
    m_combo->SetComboValue(Variant("SENT"));

    auto* checkLabel = new TLabel(this);
    checkLabel->SetCaption("Check box");
    // One label stands for all three boxes and lines up with the first one's caption.
    Place(*checkLabel, *this, CheckLabel());
    constexpr const char* checkCaptions[CHECKS] = {"Checked", "Unchecked", "Grayed"};
    constexpr TCheckBoxStateGx states[CHECKS] = {cbCheckedGx, cbUncheckedGx, cbGrayedGx};
    for (int i = 0; i < CHECKS; ++i) {
        auto* check = new TDBCheckBoxGx(this);
        check->SetCaption(checkCaptions[i]);
        // Every box allows the grayed state, so the third one can be given cbGrayedGx.
        check->SetAllowGrayed(true);
        Place(*check, *this, Check(i));
        check->SetState(states[i]);
    }

    auto* calculator = new TCalculatorGx(this);
    Place(*calculator, *this, CALCULATOR);
    // Feeds the keys one by one, as a user would type them: 12.5, times, 4, equals.
    for (const char key : std::string("12.5*4="))
        calculator->HandleKey(key);

    AddGrid();

    // The combo box drops its list down once the page is on the screen.
    auto* timer = new TTimer(this);
    timer->SetInterval(50);
    // The handler turns its timer off first, so it runs once.
    timer->SetOnTimer(TNotifyEvent::FromFunction([this, timer](TObject*) {
        timer->SetEnabled(false);
        GetParentForm(this)->SetActiveControl(m_combo);
        m_combo->DropDown();
    }));
}

void TGridToolsGalleryPage::AddGrid()
{
    m_query = new TADOQuery(this);
    // The in-memory connection gives the page its own table, which exists only while the query
    // holds it.
    m_query->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=:memory:");
    m_query->SQL()->SetText(
        "CREATE TABLE MESSAGES (ID INTEGER PRIMARY KEY, NUMBER INTEGER, SENDER TEXT(30), SUBJECT TEXT(40), "
        "SIZE INTEGER)");
    (void)m_query->ExecSQL();
    // Each row keeps ID and NUMBER equal and SIZE at 512 per step: i = 3 inserts (3, 3, 'Sender
    // 3', 'Message number 3', 1536).
    for (int i = 1; i <= GRID_ROWS; ++i) {
        const std::string number = std::to_string(i);
        m_query->SQL()->SetText("INSERT INTO MESSAGES VALUES (" + number + ", " + number + ", 'Sender " + number +
                                "', 'Message number " + number + "', " + std::to_string(i * 512) + ")");
        (void)m_query->ExecSQL();
    }
    // The data set keeps the row key (ID) to itself: the message's number has a column of its own.
    m_query->SQL()->SetText("SELECT ID, NUMBER, SENDER, SUBJECT, SIZE FROM MESSAGES ORDER BY ID");
    m_query->Open();
    auto* source = new TDataSource(this);
    source->SetDataSet(m_query);

    auto* grid = new TDBGridGx(this);
    Place(*grid, *this, GRID);
    // The first three columns take 90 + 50 + 140 = 280 of the grid's 316 pixels. Number starts
    // past the right edge, and 16 rows need more height than the grid has, so both scroll bars
    // show.
    for (const auto& [field, caption, width] :
         {std::tuple{"SENDER", "Sender", 90}, std::tuple{"SIZE", "Size", 50}, std::tuple{"SUBJECT", "Subject", 140},
          std::tuple{"NUMBER", "Number", 60}}) {
        TColumnGx* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->SetWidth(width);
        column->Title()->SetCaption(caption);
    }
    // The grid gets its source only after the columns exist; each column names its field, and the
    // data set still has ID, which no column shows.
    grid->SetDataSource(source);
}
