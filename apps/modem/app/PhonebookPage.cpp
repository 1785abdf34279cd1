/*
 * Runs the phonebook page's menu, detail panel and deletes against TPhonebookRecords, keyed by the
 * record key taken from the QAll query when the popup opens. PMPBPopup stores that key in
 * m_chosen. Edit copies it into m_editing and fills the panel, while add clears m_editing. The
 * panel's button validates, confirms, then adds or changes by the kept key. Every change refreshes
 * QAll through RefreshQuery with a Delay callback, so the grid shows the store's current rows.
 */
#include "apps/modem/app/PhonebookPage.h"

#include "apps/modem/app/Delay.h"
#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/NumberCheck.h"
#include "apps/modem/app/PageWiring.h"
#include "apps/modem/core/ATCommands.h"
#include "apps/modem/store/ModemDatabase.h"

#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/rtl/Strings.h"
#include "platform/winapi/user/WinUser.h"

namespace {

// Also the limit quoted in the panel's rule message.
constexpr std::size_t MaxContactNumberLength = 20;
constexpr const char* Title = "PhoneBook";
constexpr const char* EditOperation = "Edit";
constexpr const char* AddOperation = "Add";

} // namespace

bool IsContactNumber(std::string_view number)
{
    return number.size() <= MaxContactNumberLength && IsDialString(number);
}

TPhonebookPage::TPhonebookPage(TMainForm& form, const std::string& dataFolder) : m_form(form), m_records(dataFolder)
{
    WireControls();
}

void TPhonebookPage::WireControls()
{
    FormControl<TPopupMenu>(m_form, "PMPB").SetOnPopup(PageHandler([this] { PMPBPopup(); }));
    FormControl<TMenuItem>(m_form, "PPME").SetOnClick(PageHandler([this] { PPMEClick(); }));
    FormControl<TMenuItem>(m_form, "PMAdd").SetOnClick(PageHandler([this] { PMAddClick(); }));
    FormControl<TMenuItem>(m_form, "PMDelO").SetOnClick(PageHandler([this] { PMDelOClick(); }));
    FormControl<TMenuItem>(m_form, "PMDelA").SetOnClick(PageHandler([this] { PMDelAClick(); }));
    FormControl<TButton>(m_form, "BPBOp").SetOnClick(PageHandler([this] { BPBOpClick(); }));
    FormControl<TButton>(m_form, "BPBC").SetOnClick(PageHandler([this] { BPBCClick(); }));
    // The panel's close image shares the Back button's handler.
    m_form.IPBClose->SetOnClick(PageHandler([this] { BPBCClick(); }));
    FormControl<TEdit>(m_form, "PBNum").SetOnKeyPress(DigitKeysOnly());
}

std::optional<int> TPhonebookPage::ShownGroup() const
{
    const int tab = m_form.PCPB->ActivePageIndex();
    // Tab 0 is "All" and has no group, so nullopt is returned; tabs 1-3 are the group numbers
    // themselves.
    if (tab < 1 || tab > 3)
        return std::nullopt;
    return tab;
}

void TPhonebookPage::PMPBPopup()
{
    const bool rows = m_form.QAll->Active() && !m_form.QAll->IsEmpty();
    // With an inactive or empty query there is no row to choose, so the key is cleared and every
    // row action is disabled; Add stays enabled.
    m_chosen = rows ? m_form.QAll->RecordKey() : std::nullopt;
    for (const char* item : {"PMCall", "PMSM", "PPME", "PMDelO", "PMDelA"})
        FormControl<TMenuItem>(m_form, item).SetEnabled(rows);
    FormControl<TMenuItem>(m_form, "PMAdd").SetEnabled(true);
}

void TPhonebookPage::PPMEClick()
{
    // The contact is read afresh by key; if the store returns none, the panel does not open.
    const std::optional<TContact> contact = m_chosen ? m_records.Contact(*m_chosen) : std::nullopt;
    if (!contact)
        return;
    m_editing = m_chosen;
    ShowPanel(EditOperation, *contact);
}

void TPhonebookPage::PMAddClick()
{
    m_editing.reset();
    ShowPanel(AddOperation, TContact{});
}

void TPhonebookPage::ShowPanel(const std::string& operation, const TContact& contact)
{
    FormControl<TButton>(m_form, "BPBOp").SetCaption(operation);
    FormControl<TEdit>(m_form, "PBNam").SetText(contact.Name);
    FormControl<TEdit>(m_form, "PBNum").SetText(contact.Number);
    FormControl<TMemo>(m_form, "PBA").SetText(contact.Address);
    // A group outside 0-3 shows as the first entry.
    FormControl<TComboBox>(m_form, "PBG").SetItemIndex(contact.Group >= 0 && contact.Group <= 3 ? contact.Group : 0);
    FormControl<TMemo>(m_form, "PBR").SetText(contact.Remark);
    m_form.POp->SetVisible(true);
    m_form.POp->BringToFront();
    // Disabling the tabs keeps the user from switching group while the panel is open; HidePanel
    // enables them again.
    m_form.PCPB->SetEnabled(false);
    // Typing goes into the panel from the start, beginning with the name.
    if (TEdit& name = FormControl<TEdit>(m_form, "PBNam"); name.CanFocus())
        name.SetFocus();
}

void TPhonebookPage::HidePanel()
{
    m_form.POp->SetVisible(false);
    m_form.PCPB->SetEnabled(true);
}

TContact TPhonebookPage::PanelContact() const
{
    const int group = FormControl<TComboBox>(m_form, "PBG").ItemIndex();
    return TContact{FormControl<TEdit>(m_form, "PBNam").Text(), FormControl<TEdit>(m_form, "PBNum").Text(),
                    FormControl<TMemo>(m_form, "PBA").Text(), FormControl<TMemo>(m_form, "PBR").Text(),
                    group < 0 ? 0 : group};
}

bool TPhonebookPage::Confirm(const char* question) const
{
    return MessageBoxA(m_form.Handle(), question, Title, MB_OKCANCEL) == IDOK;
}

void TPhonebookPage::BPBOpClick()
{
    const TContact contact = PanelContact();
    // A row without name and number would only be a blank line in every list that shows contacts.
    if (Trim(contact.Name).empty() && Trim(contact.Number).empty()) {
        (void)MessageBoxA(m_form.Handle(), "Please enter a name or a number.", Title, MB_OK);
        return;
    }
    if (!IsContactNumber(contact.Number)) {
        (void)MessageBoxA(m_form.Handle(), NumberRuleText(MaxContactNumberLength).c_str(), Title, MB_OK);
        return;
    }
    // Edit versus add is read back from the button's caption, which ShowPanel set.
    const bool editing = FormControl<TButton>(m_form, "BPBOp").Caption() == EditOperation;
    if (!Confirm(editing ? "Are you sure to Change?" : "Are you sure to Add?"))
        return;
    if (!editing)
        m_records.Add(contact);
    else if (!m_editing || !m_records.Change(*m_editing, contact))
        (void)MessageBoxA(m_form.Handle(), "This contact has been deleted meanwhile.", Title, MB_OK);
    HidePanel();
    RefreshPhonebook();
}

void TPhonebookPage::BPBCClick() { HidePanel(); }

void TPhonebookPage::PMDelOClick()
{
    if (!m_chosen || !Confirm("Are you sure to Delete?"))
        return;
    m_records.Delete(*m_chosen);
    m_chosen.reset();
    RefreshPhonebook();
}

void TPhonebookPage::PMDelAClick()
{
    if (!Confirm("Are you sure to Delete?"))
        return;
    // The shown tab decides the scope: the group number on tabs 1-3, nullopt on tab 0.
    m_records.DeleteAll(ShownGroup());
    m_chosen.reset();
    RefreshPhonebook();
}

std::vector<TTickedContact> TPhonebookPage::TakeTicked()
{
    // The filter is dropped before taking the ticks so the refreshed query shows every contact.
    m_form.QAll->SetFilter("");
    m_form.QAll->SetFiltered(false);
    std::vector<TTickedContact> ticked = m_records.TakeTicked();
    RefreshPhonebook();
    // Moves back to the first row only when the refresh left the query open.
    if (m_form.QAll->Active())
        m_form.QAll->First();
    return ticked;
}

void TPhonebookPage::RefreshPhonebook()
{
    RefreshQuery(*m_form.QAll, [](unsigned ms) { ::Delay(ms); });
}
