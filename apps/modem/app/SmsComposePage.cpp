/*
 * Runs the SMS compose page. The recipients list m_recipients is kept in step with the CBNum combo
 * box's items, so index i names the same recipient in both. Typing a number of at least three
 * digits looks up matching contacts into LBNameS, and the numbers go into the session's vector,
 * parallel to the list's items. MMChange fits the memo's text to one SMS. Send queues one item per
 * recipient with the session, and Save appends a draft to the outbox query. The name list's
 * placement follows the recipients box, capped by a bottom edge taken from the form at
 * construction.
 */
#include "apps/modem/app/SmsComposePage.h"

#include "apps/modem/app/Delay.h"
#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/ModemSession.h"
#include "apps/modem/app/NumberCheck.h"
#include "apps/modem/app/PageWiring.h"
#include "apps/modem/core/SmsText.h"
#include "apps/modem/store/ModemDatabase.h"

#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/winapi/controls/ComboBox.h"

#include <algorithm>
#include <cstdint>

namespace {

// The key character that the Return key produces.
constexpr char Enter = '\r';
// A lookup starts at three characters. "12" looks up nothing; "123" does.
constexpr std::size_t ShortestLookup = 3;
// Pixel gaps: below the recipients box, and above the BMClear button, which bounds the name list.
constexpr int NameListGap = 10;
constexpr int ButtonsGap = 6;
// What a draft without a recipient stores as its name and number.
constexpr const char* NoRecipient = "NULL";

// The handler gets the key by reference, so setting it to 0 swallows the keystroke.
TKeyPressEvent KeyHandler(std::function<void(char&)> action)
{
    return TKeyPressEvent::FromFunction([action = std::move(action)](TObject*, char& key) { action(key); });
}

bool IsWholeNumber(const std::string& text)
{
    std::int64_t value = 0;
    return TryStrToInt64(text, value);
}

} // namespace

// The list's height cap and bottom edge are read once, from the form's layout as designed.
TSmsComposePage::TSmsComposePage(TMainForm& form, TModemSession& session, const std::string& dataFolder)
    : m_form(form), m_session(session), m_matches(dataFolder), m_nameListHeight(form.LBNameS->Height()),
      m_nameListBottom(FormControl<TButton>(form, "BMClear").Top() - ButtonsGap)
{
    Wire();
}

void TSmsComposePage::Wire()
{
    TComboBox& numbers = *m_form.CBNum;
    numbers.SetOnKeyPress(KeyHandler([this](char& key) { CBNumKeyPress(key); }));
    numbers.SetOnChange(PageHandler([this] { CBNumChange(); }));
    numbers.SetOnClick(PageHandler([this] { CBNumClick(); }));
    // A right click focuses the box and selects the first recipient when none is selected, so the
    // menu's Delete item has a target.
    numbers.SetOnContextPopup(TContextPopupEvent::FromFunction([this](TObject*, TPoint, bool&) {
        m_form.CBNum->SetFocus();
        if (m_form.CBNum->ItemIndex() < 0 && m_recipients.Count() > 0)
            m_form.CBNum->SetItemIndex(0);
    }));
    EndCutItemsWithEllipsis(*m_form.LBNameS);
    m_form.LBNameS->SetOnClick(PageHandler([this] { LBNameSClick(); }));
    m_form.LBNameS->SetOnDblClick(PageHandler([this] { LBNameSDblClick(); }));
    // The memo's own limit counts bytes; MMChange keeps the text to SmsTextLimit characters.
    m_form.MM->SetMaxLength(static_cast<int>(SmsTextMaxBytes));
    m_form.MM->SetOnChange(PageHandler([this] { MMChange(); }));
    m_form.MM->SetOnKeyPress(KeyHandler([this](char& key) { MMKeyPress(key); }));
    m_form.BMSend->SetOnClick(PageHandler([this] { BMSendClick(); }));
    FormControl<TButton>(m_form, "BMClear").SetOnClick(PageHandler([this] { BMClearClick(); }));
    FormControl<TButton>(m_form, "BMSave").SetOnClick(PageHandler([this] { BMSaveClick(); }));
    FormControl<TPopupMenu>(m_form, "PMCBNum").SetOnPopup(PageHandler([this] { PMCBNumPopup(); }));
    FormControl<TMenuItem>(m_form, "MDel").SetOnClick(PageHandler([this] { MDelClick(); }));
    FormControl<TMenuItem>(m_form, "MDelA").SetOnClick(PageHandler([this] { MDelAClick(); }));
}

bool TSmsComposePage::CBNumAdd(const std::string& name, const std::string& number)
{
    // A rejected number returns false and changes nothing, not even the typed text.
    if (!AcceptNumber(number))
        return false;
    // True means the number was accepted. When Add finds the recipient already there, the list
    // does not grow and this still returns true.
    const bool added = m_recipients.Add(name, number);
    // Added at the same index as in m_recipients. CBNumDel, CBNumClick and the first-recipient
    // selection all rely on this.
    if (added)
        m_form.CBNum->Items()->Add(name);
    m_form.CBNum->SetText("");
    // The lookup is over: its list would cover the message.
    m_form.LBNameS->SetVisible(false);
    PlaceRecipientList(RecipientListHeight(m_recipients.Count(), m_form.CBNum->Height()));
    // The newest recipient in view, however many came before.
    if (added)
        (void)SendMessageA(m_form.CBNum->Handle(), CB_SETTOPINDEX, static_cast<WPARAM>(m_recipients.Count() - 1), 0);
    return true;
}

void TSmsComposePage::CBNumDel(int index)
{
    // ItemIndex is -1 when nothing is selected, and that index is ignored here.
    if (index < 0 || index >= m_recipients.Count())
        return;
    m_recipients.Delete(index);
    m_form.CBNum->Items()->Delete(index);
    if (m_recipients.Count() == 0)
        m_form.CBNum->SetText("");
    PlaceRecipientList(RecipientListHeight(m_recipients.Count(), m_form.CBNum->Height()));
}

// The recipients grow down a column of their own beside the message, which keeps its place. The
// name list always sits just below them, as tall as it was made unless that would cover the
// buttons under the column.
void TSmsComposePage::PlaceRecipientList(int height)
{
    // For example, if CBNum's top is 40 and its height 100, the list's top is 150. With a designed
    // height of 200 and a bottom edge of 300, the list gets a height of min(200, 150) = 150.
    m_form.CBNum->SetHeight(height);
    const int top = m_form.CBNum->Top() + m_form.CBNum->Height() + NameListGap;
    m_form.LBNameS->SetBounds(m_form.LBNameS->Left(), top, m_form.LBNameS->Width(),
                              std::min(m_nameListHeight, m_nameListBottom - top));
}

void TSmsComposePage::MDelClick() { CBNumDel(m_form.CBNum->ItemIndex()); }

void TSmsComposePage::MDelAClick()
{
    // Empties both lists together and hides the lookup. The boxes page calls this before a reply,
    // a forward or a reopen.
    m_recipients.Clear();
    m_form.CBNum->Items()->Clear();
    m_form.CBNum->SetText("");
    PlaceRecipientList(RecipientListHeight(0, m_form.CBNum->Height()));
    m_form.LBNameS->SetVisible(false);
}

void TSmsComposePage::PMCBNumPopup()
{
    const bool any = m_recipients.Count() > 0;
    for (const char* item : {"MDel", "MDelA"})
        FormControl<TMenuItem>(m_form, item).SetEnabled(any);
}

// Digits and backspace only; Enter adds what was typed.
void TSmsComposePage::CBNumKeyPress(char& key)
{
    // Enter adds the typed text as both name and number, and is always swallowed, even when
    // nothing was typed.
    if (key == Enter) {
        const std::string typed = m_form.CBNum->Text();
        if (!typed.empty())
            (void)CBNumAdd(typed, typed);
        key = 0;
        return;
    }
    if (!IsDigitOrBackspace(key))
        key = 0;
}

void TSmsComposePage::CBNumChange()
{
    const std::string typed = m_form.CBNum->Text();
    // Text that is not a whole number, or is shorter than three characters, leaves the name list
    // as it was.
    if (!IsWholeNumber(typed) || typed.size() < ShortestLookup)
        return;
    TListBox& names = *m_form.LBNameS;
    names.Items()->Clear();
    names.SetVisible(false);
    // The numbers live in the session, one for each row of the name list, and SelectedNumber reads
    // them back by the list's index.
    std::vector<std::string>& numbers = m_session.NameListNumbers();
    numbers.clear();
    for (const TContactMatch& match : m_matches.StartingWith(typed)) {
        names.Items()->Add(match.Name);
        numbers.push_back(match.Number);
    }
    if (!numbers.empty()) {
        // Uses the box's current height, so only the name list is placed again and the recipients
        // box does not grow.
        PlaceRecipientList(m_form.CBNum->Height());
        names.SetVisible(true);
    }
}

void TSmsComposePage::CBNumClick()
{
    const int index = m_form.CBNum->ItemIndex();
    if (index < 0 || index >= m_recipients.Count())
        return;
    // The hint is the number of the recipient at the same index.
    m_form.CBNum->SetHint(m_recipients.At(index).Number);
    m_form.CBNum->SetShowHint(true);
}

void TSmsComposePage::LBNameSClick()
{
    if (const std::string* number = SelectedNumber(*m_form.LBNameS, m_session.NameListNumbers())) {
        m_form.LBNameS->SetHint(*number);
        m_form.LBNameS->SetShowHint(true);
    }
}

void TSmsComposePage::LBNameSDblClick()
{
    if (const std::string* number = SelectedNumber(*m_form.LBNameS, m_session.NameListNumbers())) {
        // A copy, so the number CBNumAdd receives does not point into the session's vector while
        // it runs.
        const std::string chosen = *number;
        (void)CBNumAdd(m_form.LBNameS->Items()->Strings(m_form.LBNameS->ItemIndex()), chosen);
    }
}

// Every way text reaches the memo ends here: what does not fit one SMS, or would break the send
// command, is taken out of the memo itself.
void TSmsComposePage::MMChange()
{
    const TFittedSmsText fitted = FitSmsText(m_form.MM->Text());
    if (fitted.Changed) {
        m_form.MM->SetText(fitted.Text);
        // After fitting, the caret goes to the end of the text.
        m_form.MM->SetSelStart(static_cast<int>(fitted.Text.size()));
        return; // setting the text ran this again for the fitted text
    }
    m_form.LSMS->SetCaption(std::to_string(SmsCharactersLeft(fitted.Text)));
}

void TSmsComposePage::MMKeyPress(char& key)
{
    // Both line-break keys are swallowed, so typed text stays on one line. Pasted text is fitted
    // by MMChange.
    if (key == Enter || key == '\n')
        key = 0;
}

void TSmsComposePage::BMClearClick()
{
    m_form.MM->Clear();
    // An empty memo has the full limit left.
    m_form.LSMS->SetCaption(std::to_string(SmsTextLimit));
}

// Fits the text again, so send and save never take more than one SMS, whatever the memo holds.
std::string TSmsComposePage::MessageText() const { return FitSmsText(m_form.MM->Text()).Text; }

void TSmsComposePage::BMSendClick()
{
    const std::string typed = m_form.CBNum->Text();
    // A number typed but not yet added is added first. If it is rejected, nothing is sent. Typed
    // text that is not a whole number is ignored.
    if (IsWholeNumber(typed) && !CBNumAdd(typed, typed))
        return;
    if (m_recipients.Count() == 0) {
        (void)MessageDlg("Please enter a recipient.", mtWarning, TMsgDlgButtons{mbOK}, 0);
        return;
    }
    const std::string text = MessageText();
    // Every recipient gets a queue item with the same text. The session does the sending.
    for (const TSmsRecipients::TRecipient& recipient : m_recipients.All())
        m_session.QueueSms(SmsQueueItem(recipient, text));
}

// Only the first recipient is kept with a draft; a draft without one is stored for "NULL".
void TSmsComposePage::BMSaveClick()
{
    TADOQuery& outbox = *m_form.QOB;
    // Points the shared data source at the outbox, so the boxes page treats the Outbox tab as
    // shown.
    m_form.DSSMS->SetDataSet(&outbox);
    const bool any = m_recipients.Count() > 0;
    outbox.Append();
    outbox.FieldByName("NAME")->SetAsString(any ? m_recipients.At(0).Name : NoRecipient);
    outbox.FieldByName("NUM")->SetAsString(any ? m_recipients.At(0).Number : NoRecipient);
    outbox.FieldByName("DT")->SetAsDateTime(Now());
    outbox.FieldByName("TEXT")->SetAsString(MessageText());
    outbox.FieldByName("R")->SetAsBoolean(false);
    outbox.Post();
    // Re-runs the query so the new draft shows in the outbox grid.
    RefreshQuery(outbox, [](unsigned milliseconds) { Delay(milliseconds); });
    m_form.ShowSmsBox(TSmsBox::Outbox);
    m_form.BBoxClick(m_form.BBox);
}
