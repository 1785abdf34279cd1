/*
 * Shows message dialogs: MessageDlg hands the message to a handler installed with
 * SetMessageDlgHandler if one is set, and otherwise opens a task-modal message box. That box gets
 * one button per requested TMsgDlgBtn, in BUTTONS order. Its caption comes from the dialog type,
 * or the application's title for other types. The default button is the first of OK, Yes or Retry
 * present, and Escape gives the result of the first of Cancel, No or OK.
 */
#include "platform/classlib/forms/Dialogs.h"

#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/user/MessageBox.h"

#include <array>
#include <filesystem>
#include <optional>

namespace {

struct ButtonDescription {
    TMsgDlgBtn button;
    const char* caption;
    TModalResult result;
};

// In the order the dialog lays them out.
constexpr std::array<ButtonDescription, 11> BUTTONS{{
    {mbYes, "&Yes", mrYes},
    {mbNo, "&No", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},
    {mbAbort, "&Abort", mrAbort},
    {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore},
    {mbAll, "&All", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll},
    {mbYesToAll, "Yes to &All", mrYesToAll},
    {mbHelp, "&Help", mrNone},
}};

MessageDlgHandler& Handler()
{
    // Function-local static, empty until SetMessageDlgHandler assigns one, so MessageDlg falls
    // through to ShowDialog.
    static MessageDlgHandler handler;
    return handler;
}

UINT IconFor(TMsgDlgType dlgType)
{
    switch (dlgType) {
    case mtWarning:
        return MB_ICONWARNING;
    case mtError:
        return MB_ICONERROR;
    case mtInformation:
        return MB_ICONINFORMATION;
    case mtConfirmation:
        return MB_ICONQUESTION;
    default:
        // Other types, such as mtCustom from ShowMessage, show no icon.
        return 0;
    }
}

std::optional<TMsgDlgBtn> FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> choices)
{
    for (const TMsgDlgBtn choice : choices)
        if (buttons.Contains(choice))
            return choice;
    return std::nullopt;
}

std::string ApplicationTitle()
{
    if (Application && !Application->Title().empty())
        return Application->Title();
    // An empty title falls back to the executable's stem, e.g. "/opt/app/tool.exe" gives "tool";
    // with no Application the caption is empty.
    return Application ? std::filesystem::path(Application->ExeName()).stem().string() : std::string();
}

TModalResult ShowDialog(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons)
{
    const std::optional<TMsgDlgBtn> defaultButton = FirstOf(buttons, {mbOK, mbYes, mbRetry});
    std::vector<MessageBoxButton> boxButtons;
    // Stays 0 when none of OK, Yes or Retry is requested, e.g. {mbNo, mbCancel} makes No the
    // default.
    std::size_t defaultIndex = 0;
    for (const ButtonDescription& description : BUTTONS) {
        if (!buttons.Contains(description.button))
            continue;
        if (description.button == defaultButton)
            defaultIndex = boxButtons.size();
        boxButtons.push_back(MessageBoxButton{description.result, description.caption});
    }
    // No requested button has a table entry, so nothing is shown.
    if (boxButtons.empty())
        return mrNone;
    const std::optional<TMsgDlgBtn> cancelButton = FirstOf(buttons, {mbCancel, mbNo, mbOK});
    // Indexes BUTTONS by the enum's value, which relies on each entry sitting at its button's
    // numeric position.
    const TModalResult escape = cancelButton ? BUTTONS[static_cast<std::size_t>(*cancelButton)].result : mrNone;
    return MessageBoxWithButtons(GetActiveWindow(), msg, MessageDlgCaption(dlgType), IconFor(dlgType) | MB_TASKMODAL,
                                 boxButtons, defaultIndex, escape);
}

} // namespace

std::string MessageDlgCaption(TMsgDlgType dlgType)
{
    switch (dlgType) {
    case mtWarning:
        return "Warning";
    case mtError:
        return "Error";
    case mtInformation:
        return "Information";
    case mtConfirmation:
        return "Confirm";
    default:
        return ApplicationTitle();
    }
}

TModalResult MessageDlg(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int /*helpCtx*/)
{
    // The handler gets the resolved caption; helpCtx is ignored on both paths.
    if (Handler())
        return Handler()(msg, MessageDlgCaption(dlgType), dlgType, buttons);
    return ShowDialog(msg, dlgType, buttons);
}

void ShowMessage(const std::string& msg) { (void)MessageDlg(msg, mtCustom, {mbOK}, 0); }

void SetMessageDlgHandler(MessageDlgHandler handler) { Handler() = std::move(handler); }
