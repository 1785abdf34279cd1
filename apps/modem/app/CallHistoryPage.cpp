/*
 * Runs the call-history panel's popup menu and grids. Opening the menu records which of the three
 * logs the shared data source shows, and the key of that log's current row. The menu's actions
 * then work on that record, not on whatever is shown when they run. "Call This Number" passes the
 * row's number to the call page's display. The delete items remove one row or the whole log
 * through the records store and requery that log. Each delete clears the record, so the menu must
 * open again before the next action.
 */
#include "apps/modem/app/CallHistoryPage.h"

#include "apps/modem/app/CallPage.h"
#include "apps/modem/app/Delay.h"
#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/NumberCheck.h"
#include "apps/modem/app/PageWiring.h"
#include "apps/modem/store/ModemDatabase.h"

#include "libs/grid/core/DBGridGx.h"

#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/winapi/user/WinUser.h"

namespace {

constexpr const char* UnknownNumber = "Unknown number.";

} // namespace

TCallHistoryPage::TCallHistoryPage(TMainForm& form, TCallPage& callPage, const std::string& dataFolder)
    : m_form(form), m_callPage(callPage), m_records(dataFolder)
{
    WireControls();
}

void TCallHistoryPage::WireControls()
{
    FormControl<TPopupMenu>(m_form, "PMCH").SetOnPopup(PageHandler([this] { PMCHPopup(); }));
    FormControl<TMenuItem>(m_form, "PCD").SetOnClick(PageHandler([this] { PCDClick(); }));
    FormControl<TMenuItem>(m_form, "PCDelO").SetOnClick(PageHandler([this] { PCDelOClick(); }));
    FormControl<TMenuItem>(m_form, "PCDelA").SetOnClick(PageHandler([this] { PCDelAClick(); }));
    FormControl<TMenuItem>(m_form, "PMBD").SetOnClick(PageHandler([this] { PMBDClick(); }));
    m_form.ICHClose->SetOnClick(PageHandler([this] { PMBDClick(); }));
    // One handler serves all three grids. The grid is captured so the hint lands on the grid that
    // was clicked, while the row is read from the shared data source.
    for (TDBGridGx* grid : {m_form.DBGOUT, m_form.DBGIN, m_form.DBGM})
        grid->SetOnCellClick(TColumnEventGx::FromFunction([this, grid](TColumnGx*) { CellClick(*grid); }));
}

std::optional<TCallList> TCallHistoryPage::ShownList() const
{
    const TDataSet* shown = m_form.DSC->DataSet();
    if (shown == m_form.QOUT)
        return TCallList::Outgoing;
    if (shown == m_form.QIN)
        return TCallList::Incoming;
    if (shown == m_form.QMISS)
        return TCallList::Missed;
    return std::nullopt;
}

// Missed breaks out of the switch to the final return.
TADOQuery& TCallHistoryPage::QueryOf(TCallList list) const
{
    switch (list) {
    case TCallList::Outgoing:
        return *m_form.QOUT;
    case TCallList::Incoming:
        return *m_form.QIN;
    case TCallList::Missed:
        break;
    }
    return *m_form.QMISS;
}

void TCallHistoryPage::PMCHPopup()
{
    const std::optional<TCallList> list = ShownList();
    // Rows count only when a log is shown and its query is open and not empty. Example: QIN shown
    // but empty gives {Incoming, no key}, and all three items are disabled. A data source showing
    // some other dataset leaves nothing chosen.
    const bool rows = list && QueryOf(*list).Active() && !QueryOf(*list).IsEmpty();
    m_chosen = list ? std::optional<TChosenRow>({*list, rows ? QueryOf(*list).RecordKey() : std::nullopt})
                    : std::nullopt;
    for (const char* item : {"PCD", "PCDelO", "PCDelA"})
        FormControl<TMenuItem>(m_form, item).SetEnabled(rows);
}

void TCallHistoryPage::PCDClick()
{
    const std::optional<std::string> number =
        m_chosen && m_chosen->key ? m_records.Number(m_chosen->list, *m_chosen->key) : std::nullopt;
    // A withheld caller is logged as "Anonymous": nothing a dial command can take.
    if (!number || !IsPhoneNumber(*number)) {
        m_form.SetStatusText(1, UnknownNumber);
        return;
    }
    // The display is cleared first because EDNumStyle appends to it. Hiding the panel afterwards
    // brings the dial page back into view.
    m_form.EDNum->Clear();
    m_callPage.EDNumStyle(*number);
    PMBDClick();
}

void TCallHistoryPage::PMBDClick() { m_form.PCH->SetVisible(false); }

bool TCallHistoryPage::ConfirmDelete() const
{
    return MessageBoxA(m_form.Handle(), "Are you sure to Delete?", "Call History", MB_OKCANCEL) == IDOK;
}

void TCallHistoryPage::PCDelOClick()
{
    // Deleting one row needs the chosen key. Deleting all (below) needs only the chosen log.
    if (!m_chosen || !m_chosen->key || !ConfirmDelete())
        return;
    m_records.Delete(m_chosen->list, *m_chosen->key);
    Refresh(m_chosen->list);
}

void TCallHistoryPage::PCDelAClick()
{
    if (!m_chosen || !ConfirmDelete())
        return;
    m_records.DeleteAll(m_chosen->list);
    Refresh(m_chosen->list);
}

void TCallHistoryPage::Refresh(TCallList list)
{
    // Dropping the choice makes a second delete do nothing until the menu opens again and picks a
    // fresh row.
    m_chosen.reset();
    RefreshQuery(QueryOf(list), [](unsigned ms) { ::Delay(ms); });
}

void TCallHistoryPage::CellClick(TDBGridGx& grid)
{
    TDataSet* shown = m_form.DSC->DataSet();
    // Nothing is read from a missing, closed or empty data source, so FieldByName only runs on a
    // current row.
    if (!shown || !shown->Active() || shown->IsEmpty())
        return;
    grid.SetHint(shown->FieldByName("NAME")->AsString());
    grid.SetShowHint(true);
}
