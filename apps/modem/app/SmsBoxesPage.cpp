/*
 * Runs the boxes view. It wires the form's menus, grids and panel buttons to its handlers, finds
 * the shown tab by comparing the shared data source's dataset with each tab's query, and passes
 * message and template storage through m_records. Each action works from a row key captured at
 * popup or double-click time (m_chosen), or from a copy read when a panel opened (m_reading,
 * m_template). While the read panel or the template panel is open, PCSMS is disabled. Closing the
 * panel enables it again. Refresh re-runs a query, drops m_chosen and updates the unread mark.
 */
#include "apps/modem/app/SmsBoxesPage.h"

#include "apps/modem/app/Delay.h"
#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/PageWiring.h"
#include "apps/modem/app/SmsComposePage.h"
#include "apps/modem/store/ModemDatabase.h"

#include "libs/grid/core/DBGridGx.h"

#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/winapi/user/WinUser.h"

namespace {

// What a draft saved without a recipient, and a message whose sender was withheld, hold as their
// number; and the name of a recipient entered as a bare number.
constexpr const char* NoNumber = "NULL";
constexpr const char* UnknownName = "Unknown";

} // namespace

// Templates have no box, so they fall through to Inbox. Open and both delete handlers check for
// Templates before they call this.
TSmsBox TSmsBoxesPage::BoxOf(TTab tab)
{
    switch (tab) {
    case TTab::Outbox:
        return TSmsBox::Outbox;
    case TTab::SentBox:
        return TSmsBox::SentBox;
    case TTab::Inbox:
    case TTab::Templates:
        break;
    }
    return TSmsBox::Inbox;
}

// The handlers wired here capture this, which is why copying is deleted: a copy's controls would
// still call the original.
TSmsBoxesPage::TSmsBoxesPage(TMainForm& form, TSmsComposePage& compose, const std::string& dataFolder)
    : m_form(form), m_compose(compose), m_records(dataFolder)
{
    WireControls();
}

void TSmsBoxesPage::WireControls()
{
    FormControl<TPopupMenu>(m_form, "PMSMS").SetOnPopup(PageHandler([this] { PMSMSPopup(); }));
    FormControl<TMenuItem>(m_form, "PMRM").SetOnClick(PageHandler([this] { PMRMClick(); }));
    FormControl<TMenuItem>(m_form, "PSMDelO").SetOnClick(PageHandler([this] { PSMDelOClick(); }));
    FormControl<TMenuItem>(m_form, "PSMDelA").SetOnClick(PageHandler([this] { PSMDelAClick(); }));
    FormControl<TMenuItem>(m_form, "PBack").SetOnClick(PageHandler([this] { PBackClick(); }));
    m_form.DBGIB->SetOnDblClick(PageHandler([this] { DBGIBDblClick(); }));
    m_form.DBGOB->SetOnDblClick(PageHandler([this] { DBGOBDblClick(); }));
    m_form.DBGSB->SetOnDblClick(PageHandler([this] { DBGSBDblClick(); }));
    m_form.DBGT->SetOnDblClick(PageHandler([this] { DBGTDblClick(); }));
    // Each grid gets its own handler that captures that grid, so the hint lands on the grid that
    // was clicked.
    for (TDBGridGx* grid : {m_form.DBGIB, m_form.DBGOB, m_form.DBGSB})
        grid->SetOnCellClick(TColumnEventGx::FromFunction([this, grid](TColumnGx*) { CellClick(*grid); }));
    FormControl<TButton>(m_form, "BIR").SetOnClick(PageHandler([this] { BIRClick(); }));
    FormControl<TButton>(m_form, "BIF").SetOnClick(PageHandler([this] { BIFClick(); }));
    FormControl<TButton>(m_form, "BIB").SetOnClick(PageHandler([this] { BIBClick(); }));
    // The read panel's close image does the same as its Back button, and ITempClose below does the
    // same for the template panel.
    m_form.IReadClose->SetOnClick(PageHandler([this] { BIBClick(); }));
    FormControl<TMemo>(m_form, "MTemp").SetOnChange(PageHandler([this] { MTempChange(); }));
    FormControl<TButton>(m_form, "BTE").SetOnClick(PageHandler([this] { BTEClick(); }));
    FormControl<TButton>(m_form, "BTC").SetOnClick(PageHandler([this] { BTCClick(); }));
    FormControl<TButton>(m_form, "BTB").SetOnClick(PageHandler([this] { BTBClick(); }));
    m_form.ITempClose->SetOnClick(PageHandler([this] { BTBClick(); }));
    // A message without a number holds "NULL" for its name and number; its cells show nothing.
    const TGetColCellParamsEventGx blankNoNumber =
        TGetColCellParamsEventGx::FromFunction([](TObject*, bool, TColCellParamsGx& cell) {
            if (cell.Text == NoNumber)
                cell.Text.clear();
        });
    // Only the NAME and NUM columns of the three message grids get this handler. The template grid
    // is left alone, and a grid without such a column is skipped.
    for (TDBGridGx* grid : {m_form.DBGIB, m_form.DBGOB, m_form.DBGSB})
        for (const char* field : {"NAME", "NUM"})
            if (TColumnGx* column = grid->ColumnByFieldName(field))
                column->SetOnGetCellParams(blankNoNumber);
    // A message deleted with the inbox grid's own Ctrl+Delete may have been the last unread one.
    m_form.QIB->SetAfterDelete(TDataSetNotifyEvent::FromFunction([this](TDataSet*) { ShowUnreadMark(); }));
}

std::optional<TSmsBoxesPage::TTab> TSmsBoxesPage::ShownTab() const
{
    // Matches by pointer identity. If the data source points at none of the four queries, there is
    // no tab.
    const TDataSet* shown = m_form.DSSMS->DataSet();
    for (TTab tab : {TTab::Inbox, TTab::Outbox, TTab::SentBox, TTab::Templates})
        if (shown == &QueryOf(tab))
            return tab;
    return std::nullopt;
}

TADOQuery& TSmsBoxesPage::QueryOf(TTab tab) const
{
    switch (tab) {
    case TTab::Inbox:
        return *m_form.QIB;
    case TTab::Outbox:
        return *m_form.QOB;
    case TTab::SentBox:
        return *m_form.QSB;
    case TTab::Templates:
        break;
    }
    return *m_form.QTEMP;
}

// A query that is inactive or empty gives no row, and so does a current record without a key.
std::optional<TSmsBoxesPage::TChosenRow> TSmsBoxesPage::CurrentRow(TTab tab) const
{
    const TADOQuery& query = QueryOf(tab);
    if (!query.Active() || query.IsEmpty())
        return std::nullopt;
    const std::optional<std::int64_t> key = query.RecordKey();
    if (!key)
        return std::nullopt;
    return TChosenRow{tab, *key};
}

// ---- The popup menu -----------------------------------------------------------------------------

void TSmsBoxesPage::PMSMSPopup()
{
    const std::optional<TTab> tab = ShownTab();
    // The row is fixed now. Later changes to the shared data source do not move what the menu
    // items act on.
    m_chosen = tab ? CurrentRow(*tab) : std::nullopt;
    // Comparing the optional with the enum is false when no tab is shown.
    const bool templates = tab == TTab::Templates;
    TMenuItem& read = FormControl<TMenuItem>(m_form, "PMRM");
    read.SetCaption(templates ? "Read This Template" : "Read This Message");
    read.SetEnabled(m_chosen.has_value());
    const std::pair<const char*, const char*> deletes[] = {{"PSMDelO", "Delete This Message"},
                                                           {"PSMDelA", "Delete All Messages"}};
    for (const auto& [name, caption] : deletes) {
        TMenuItem& item = FormControl<TMenuItem>(m_form, name);
        // On the Templates tab the delete items are hidden and have no caption, so they cannot be
        // reached.
        item.SetCaption(templates ? "" : caption);
        item.SetVisible(!templates);
        item.SetEnabled(m_chosen.has_value());
    }
}

void TSmsBoxesPage::PMRMClick()
{
    if (m_chosen)
        Open(*m_chosen);
}

void TSmsBoxesPage::Open(const TChosenRow& row)
{
    if (row.tab == TTab::Templates)
        OpenTemplate(row.key);
    else
        Read(BoxOf(row.tab), row.key);
}

void TSmsBoxesPage::PBackClick() { m_form.PCSMS->SetVisible(false); }

bool TSmsBoxesPage::Confirm(const char* question, const char* title) const
{
    // The box is owned by the form's window. Only OK counts as yes; closing the box counts as
    // Cancel.
    return MessageBoxA(m_form.Handle(), question, title, MB_OKCANCEL) == IDOK;
}

void TSmsBoxesPage::PSMDelOClick()
{
    // The Templates check repeats the hidden menu items as a guard. The result of Delete is
    // ignored, and the list is refreshed either way.
    if (!m_chosen || m_chosen->tab == TTab::Templates || !Confirm("Are you sure to Delete?", "SMS"))
        return;
    (void)m_records.Delete(BoxOf(m_chosen->tab), m_chosen->key);
    // The tab is passed by value, so it survives the m_chosen.reset() that Refresh does first.
    Refresh(m_chosen->tab);
}

void TSmsBoxesPage::PSMDelAClick()
{
    if (!m_chosen || m_chosen->tab == TTab::Templates || !Confirm("Are you sure to Delete?", "SMS"))
        return;
    (void)m_records.DeleteAll(BoxOf(m_chosen->tab));
    Refresh(m_chosen->tab);
}

void TSmsBoxesPage::Refresh(TTab tab)
{
    // After a refresh the old key may point at nothing, so the chosen row is dropped.
    m_chosen.reset();
    RefreshQuery(QueryOf(tab), [](unsigned ms) { ::Delay(ms); });
    // A delete or a read can change whether any unread message is left.
    ShowUnreadMark();
}

void TSmsBoxesPage::ShowUnreadMark() { m_form.ShowUnreadMark(m_records.AnyUnread()); }

// ---- The grids ----------------------------------------------------------------------------------

void TSmsBoxesPage::DBGIBDblClick()
{
    // A double click acts on the clicked query's current row at once, so it needs no m_chosen.
    if (const std::optional<TChosenRow> row = CurrentRow(TTab::Inbox))
        Read(TSmsBox::Inbox, row->key);
}

void TSmsBoxesPage::DBGOBDblClick()
{
    if (const std::optional<TChosenRow> row = CurrentRow(TTab::Outbox))
        ReopenForSending(TSmsBox::Outbox, row->key);
}

void TSmsBoxesPage::DBGSBDblClick()
{
    if (const std::optional<TChosenRow> row = CurrentRow(TTab::SentBox))
        ReopenForSending(TSmsBox::SentBox, row->key);
}

void TSmsBoxesPage::DBGTDblClick()
{
    if (const std::optional<TChosenRow> row = CurrentRow(TTab::Templates))
        OpenTemplate(row->key);
}

void TSmsBoxesPage::CellClick(TDBGridGx& grid)
{
    TDataSet* shown = m_form.DSSMS->DataSet();
    // The hint comes from the shared data source rather than from the clicked grid's own query. A
    // dataset without a NAME field, such as the templates, gives no hint.
    if (!shown || !shown->Active() || shown->IsEmpty() || !shown->FindField("NAME"))
        return;
    grid.SetHint(shown->FieldByName("NAME")->AsString());
    grid.SetShowHint(true);
}

// ---- The read panel -----------------------------------------------------------------------------

void TSmsBoxesPage::Read(TSmsBox box, std::int64_t key)
{
    // The panel keeps this copy. The reply and forward buttons then use it even after the inbox
    // query has been run again.
    m_reading = m_records.Message(box, key);
    if (!m_reading)
        return;
    FormControl<TEdit>(m_form, "EMName").SetText(m_reading->Name);
    FormControl<TEdit>(m_form, "EMNum").SetText(m_reading->Number);
    FormControl<TMemo>(m_form, "MMText").SetText(m_reading->Text);
    // The page control is disabled while the panel covers it, so the grids cannot change rows
    // underneath.
    m_form.PCSMS->SetEnabled(false);
    m_form.PSMS->SetVisible(true);
    m_form.PSMS->BringToFront();
    // Only received messages carry an unread mark. Marking one read re-runs the inbox query
    // through Refresh, which also updates the icon row's mark.
    if (box != TSmsBox::Inbox)
        return;
    m_records.MarkRead(key);
    Refresh(TTab::Inbox);
}

void TSmsBoxesPage::BackToCompose()
{
    // Closes the panel and the boxes together, and enables the page control again so it works the
    // next time it is shown.
    m_form.PSMS->SetVisible(false);
    m_form.PCSMS->SetVisible(false);
    m_form.PCSMS->SetEnabled(true);
}

// The sender joins the recipients; the text typed so far stays.
void TSmsBoxesPage::BIRClick()
{
    if (m_reading)
        AddRecipientOf(*m_reading);
    BackToCompose();
}

// The text, for recipients still to be chosen; the compose page cuts it to one SMS where the user
// sees it.
void TSmsBoxesPage::BIFClick()
{
    // Clears every recipient before the forwarded text replaces the memo's text.
    m_compose.MDelAClick();
    if (m_reading)
        m_form.MM->SetText(m_reading->Text);
    BackToCompose();
}

void TSmsBoxesPage::BIBClick()
{
    // Closes only the read panel, so the boxes stay in view.
    m_form.PSMS->SetVisible(false);
    m_form.PCSMS->SetEnabled(true);
}

// A draft saved without a recipient comes back without one.
void TSmsBoxesPage::ReopenForSending(TSmsBox box, std::int64_t key)
{
    const std::optional<TStoredMessage> message = m_records.Message(box, key);
    if (!message)
        return;
    // The current recipients are replaced by the stored party, and the memo's text by the stored
    // text.
    m_compose.MDelAClick();
    AddRecipientOf(*message);
    m_form.MM->SetText(message->Text);
    m_form.PCSMS->SetVisible(false);
}

// A party the phonebook did not know is stored by the name "Unknown": the recipient box names it
// by its number instead, which is what the message goes to.
void TSmsBoxesPage::AddRecipientOf(const TStoredMessage& message)
{
    // CBNumAdd may still reject the number, and its result is ignored here.
    if (message.Number != NoNumber)
        (void)m_compose.CBNumAdd(message.Name == UnknownName ? message.Number : message.Name, message.Number);
}

// ---- The template panel -------------------------------------------------------------------------

void TSmsBoxesPage::OpenTemplate(std::int64_t key)
{
    const std::optional<std::string> text = m_records.Template(key);
    if (!text)
        return;
    // The key and the stored text are kept before the memo is filled, so the Change and Copy
    // buttons act on this template.
    m_template = key;
    m_templateText = *text;
    FormControl<TMemo>(m_form, "MTemp").SetText(*text);
    // Called directly so that the count label matches the text just loaded.
    MTempChange();
    m_form.PTEMP->SetVisible(true);
    m_form.PTEMP->BringToFront();
    m_form.PCSMS->SetEnabled(false);
}

void TSmsBoxesPage::MTempChange()
{
    // Counts the std::string's size, which is bytes.
    FormControl<TLabel>(m_form, "LTEMP").SetCaption(std::to_string(FormControl<TMemo>(m_form, "MTemp").Text().size()));
}

void TSmsBoxesPage::BTEClick()
{
    if (!m_template || !Confirm("Are you sure to Change?", "Message Template"))
        return;
    // The stored copy follows the change, so Copy then appends the changed text.
    m_templateText = FormControl<TMemo>(m_form, "MTemp").Text();
    (void)m_records.ChangeTemplate(*m_template, m_templateText);
    // Only the template query is re-run. m_chosen and the unread mark stay as they were.
    RefreshQuery(*m_form.QTEMP, [](unsigned ms) { ::Delay(ms); });
}

// The template follows the text typed so far; the compose page cuts what goes past one SMS.
void TSmsBoxesPage::BTCClick()
{
    // Appends the stored text. Edits in MTemp that were never saved with Change are not copied.
    if (m_template)
        m_form.MM->SetText(m_form.MM->Text() + m_templateText);
    m_form.PCSMS->SetVisible(false);
    // Closes the template panel and enables the page control again, which is now hidden.
    BTBClick();
}

void TSmsBoxesPage::BTBClick()
{
    m_form.PCSMS->SetEnabled(true);
    m_form.PTEMP->SetVisible(false);
}

void TSmsBoxesPage::HideBoxes()
{
    // Both panels close before the page control is hidden, so neither is left over the compose
    // page.
    BIBClick();
    BTBClick();
    m_form.PCSMS->SetVisible(false);
}
