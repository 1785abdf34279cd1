// The call page's pad as the keyboard works it.

#include "MainWindowFixture.h"

#include "platform/classlib/forms/ButtonsSpeedButton.h"
#include "platform/classlib/forms/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/StdCtrlsButtons.h"

#include <string>

namespace {

class CallPageTest : public MainWindowFixture {
protected:
    void Focus(const std::string& name)
    {
        auto& control = dynamic_cast<TWinControl&>(*m_form->FindComponent(name));
        control.SetFocus();
        Application->ProcessMessages();
        ASSERT_EQ(GetFocus(), control.Handle()) << name;
    }

    void Type(const std::string& text)
    {
        Screen().InjectText(TopLevelId(m_form->Handle()), text);
        Application->ProcessMessages();
    }
};

// The pad's keys typed on the keyboard go into the number whether the focus is on a key of the
// pad or on the display; other characters do not.
TEST_F(CallPageTest, PadKeysTypedWithTheFocusOnThePadOrTheDisplayGoIntoTheNumber)
{
    m_form->BCallMClick(m_form->BCallM);
    std::string number;
    for (const char* focused : {"BD5", "BD12", "EDNum"}) {
        Focus(focused);
        Type("12*#a");
        number += "12*#";
        EXPECT_EQ(m_form->EDNum->Text(), number) << "focus on " << focused;
    }
}

} // namespace
