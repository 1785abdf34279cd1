// The SMS page's compose form as the user works it.

#include "MainWindowFixture.h"

#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"

#include <string>

namespace {

class SmsComposePageTest : public MainWindowFixture {
protected:
    SmsComposePageTest()
    {
        SetMessageDlgHandler([this](const std::string& msg, const std::string&, TMsgDlgType, TMsgDlgButtons) {
            m_messages += msg + "\n";
            return mrOk;
        });
        m_form->BSMSClick(m_form->BSMS);
        m_form->MM->SetText("See you at eight");
    }

    ~SmsComposePageTest() override { SetMessageDlgHandler(nullptr); }

    std::string m_messages;
};

// "Send" with nobody to send to says so; a number typed but not yet added counts as a recipient.
TEST_F(SmsComposePageTest, SendWithoutARecipientAsksForOne)
{
    const struct {
        const char* typed;
        const char* told;
    } cases[] = {{"", "Please enter a recipient.\n"}, {"5551234", ""}};
    for (const auto& c : cases) {
        m_messages.clear();
        m_form->CBNum->SetText(c.typed);
        m_form->BMSend->Click();
        EXPECT_EQ(m_messages, c.told) << "typed \"" << c.typed << "\"";
    }
}

} // namespace
