/*
 * Call waiting, forwarding and cancel requests all go through Request. It asks the session to send
 * a feature code; when the session accepts, it shows the wait panel, disables the call-history
 * panel and restarts the answer timer. If the timer fires first, ServiceWaitTimeout hands the
 * give-up to the session. EndWait undoes the waiting state and tells the user only when the end
 * was Unanswered and the window is visible. The forwarding buttons store an index into
 * ForwardingKinds, which BCFSetClick reads later. A key preview opens the engineering MIN panel.
 */
#include "apps/modem/app/CallServicesPage.h"

#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/ModemSession.h"
#include "apps/modem/app/NumberCheck.h"
#include "apps/modem/app/PageWiring.h"
#include "apps/modem/core/ATCommands.h"

#include "libs/controls/KvEdit.h"
#include "libs/panels/KvPanel.h"

#include "platform/classlib/core/Timers.h"
#include "platform/classlib/forms/buttons/ButtonsBitBtn.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/winapi/user/WinUser.h"

#include <array>

namespace {

// Holds one forwarding button's name, the caption it puts on the group box, and the feature codes
// that turn it on and off. The array's order gives the 0–3 indices kept in m_forwarding.
struct TForwardingKind {
    const char* button;
    const char* caption;
    TFeatureCode on;
    TFeatureCode off;
};

constexpr std::array<TForwardingKind, 4> ForwardingKinds = {{
    {"BFwdAll", "Forward All", TFeatureCode::ForwardAll, TFeatureCode::ForwardAllOff},
    {"BFwdbusy", "When Busy", TFeatureCode::ForwardBusy, TFeatureCode::ForwardBusyOff},
    {"BFwdnoan", "No Answer", TFeatureCode::ForwardNoAnswer, TFeatureCode::ForwardNoAnswerOff},
    {"BFwdnore", "No Response", TFeatureCode::ForwardNoResponse, TFeatureCode::ForwardNoResponseOff},
}};

} // namespace

TCallServicesPage::TCallServicesPage(TMainForm& form, TModemSession& session)
    : m_form(form), m_session(session), m_answerWait(new TTimer(&form))
{
    // The timer starts disabled; Request is the only place that enables it.
    m_answerWait->SetName("TServiceWait");
    m_answerWait->SetEnabled(false);
    m_answerWait->SetInterval(ServiceAnswerTimeout);
    m_answerWait->SetOnTimer(PageHandler([this] { ServiceWaitTimeout(); }));
    WireControls();
}

void TCallServicesPage::WireControls()
{
    FormControl<TButton>(m_form, "BSetCW").SetOnClick(PageHandler([this] { BSetCWClick(); }));
    // The index is captured by value, so each button chooses its own kind.
    for (std::size_t kind = 0; kind < ForwardingKinds.size(); ++kind)
        FormControl<TSpeedButton>(m_form, ForwardingKinds[kind].button).SetOnClick(PageHandler([this, kind] {
            ChooseForwarding(static_cast<int>(kind));
        }));
    FormControl<TRadioButton>(m_form, "RCFallon").SetOnClick(PageHandler([this] { m_form.ETonum->SetVisible(true); }));
    FormControl<TRadioButton>(m_form, "RCFalloff").SetOnClick(PageHandler([this] {
        m_form.ETonum->SetVisible(false);
    }));
    m_form.ETonum->SetOnKeyPress(DigitKeysOnly());
    FormControl<TBitBtn>(m_form, "BCFSet").SetOnClick(PageHandler([this] { BCFSetClick(); }));
    FormControl<TSpeedButton>(m_form, "BFwdcancel").SetOnClick(PageHandler([this] { BFwdcancelClick(); }));
    FormControl<TEdit>(m_form, "EMin").SetOnKeyPress(DigitKeysOnly());
    FormControl<TButton>(m_form, "Bminok").SetOnClick(PageHandler([this] { BminokClick(); }));
    FormControl<TButton>(m_form, "BminCan").SetOnClick(PageHandler([this] { BminCanClick(); }));
    // Key preview lets the window see Ctrl+Shift+E before the focused control does, wherever the
    // focus is.
    m_form.SetKeyPreview(true);
    m_form.SetOnKeyDown(
        TKeyEvent::FromFunction([this](TObject*, WORD& key, TShiftState shift) { FormKeyDown(key, shift); }));
}

void TCallServicesPage::FormKeyDown(WORD key, TShiftState shift)
{
    const bool settingShown = m_form.PCH->Visible() && m_form.PCCH->ActivePage() == m_form.TSSet;
    // Contains only checks that Ctrl and Shift are present, so Ctrl+Shift+Alt+E also opens the
    // panel. Any other key, a missing modifier, or another tab in view does nothing.
    if (key != 'E' || !shift.Contains(ssCtrl) || !shift.Contains(ssShift) || !settingShown)
        return;
    m_form.PEngineer->SetVisible(true);
    m_form.PEngineer->BringToFront();
    if (TEdit& min = FormControl<TEdit>(m_form, "EMin"); min.CanFocus())
        min.SetFocus();
}

void TCallServicesPage::Tell(const std::string& text) const
{
    (void)MessageBoxA(m_form.Handle(), text.c_str(), "USB MODEM", MB_OK);
}

void TCallServicesPage::Request(TFeatureCode code, const std::string& number)
{
    // A refused request shows only the message; the panels and the timer stay as they were.
    if (!m_session.RequestService(code, number)) {
        Tell("The modem cannot take the request now. Please try later.");
        return;
    }
    m_form.Pwait->SetVisible(true);
    m_form.Pwait->BringToFront();
    m_form.PCH->SetEnabled(false);
    // Switching the timer off and on restarts its countdown, so the full ServiceAnswerTimeout
    // (35000 ms) runs from this request and not from an earlier one.
    m_answerWait->SetEnabled(false);
    m_answerWait->SetEnabled(true);
}

void TCallServicesPage::ServiceWaitTimeout() { m_session.AbandonServiceRequest(); }

void TCallServicesPage::EndWait(TServiceEnd how)
{
    // The timer goes off first, so no later tick calls ServiceWaitTimeout for a request that has
    // already ended.
    m_answerWait->SetEnabled(false);
    m_form.Pwait->SetVisible(false);
    m_form.PCH->SetEnabled(true);
    // A window closing takes the request with it; nobody is left waiting for its answer.
    if (how == TServiceEnd::Unanswered && m_form.Visible())
        Tell("The modem did not answer the request. Please try later.");
}

void TCallServicesPage::BSetCWClick()
{
    const bool on = FormControl<TRadioButton>(m_form, "RCWopen").Checked();
    Request(on ? TFeatureCode::CallWaitingOn : TFeatureCode::CallWaitingOff);
}

void TCallServicesPage::ChooseForwarding(int kind)
{
    m_forwarding = kind;
    FormControl<TGroupBox>(m_form, "GBFwd").SetCaption(ForwardingKinds[static_cast<std::size_t>(kind)].caption);
}

void TCallServicesPage::BCFSetClick()
{
    // m_forwarding starts at 0, so without a choice the Forward All codes are used.
    const TForwardingKind& kind = ForwardingKinds[static_cast<std::size_t>(m_forwarding)];
    // Turning forwarding off sends the kind's off code with no number.
    if (!FormControl<TRadioButton>(m_form, "RCFallon").Checked()) {
        Request(kind.off);
        return;
    }
    const std::string number = m_form.ETonum->Text();
    // An empty number gets a message and the focus. A non-empty number that AcceptNumber refuses
    // only gets the focus back.
    if (number.empty())
        Tell("Please add the phone number.");
    if (number.empty() || !AcceptNumber(number)) {
        if (m_form.ETonum->CanFocus())
            m_form.ETonum->SetFocus();
        return;
    }
    Request(kind.on, number);
}

void TCallServicesPage::BFwdcancelClick() { Request(TFeatureCode::CancelAllForwarding); }

void TCallServicesPage::BminokClick()
{
    if (!m_session.SendNewMin(FormControl<TEdit>(m_form, "EMin").Text()))
        Tell("A MIN is 1 to 10 digits, sent while the modem is ready.");
}

void TCallServicesPage::BminCanClick()
{
    // Cancel clears the MIN field and hides the panel without sending anything.
    FormControl<TEdit>(m_form, "EMin").Clear();
    m_form.PEngineer->SetVisible(false);
}
