// A page's grid read again after a write, as a user meets it: a popup menu opened while the page
// lets the window's messages run finds the rows there and the chosen row still chosen.

#include "MainWindowFixture.h"

#include "platform/classlib/core/Timers.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/winapi/user/MessageBox.h"

#include <string>
#include <vector>

namespace {

class GridRefreshTest : public MainWindowFixture {
protected:
    GridRefreshTest()
    {
        // Every question is answered yes.
        SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
    }

    ~GridRefreshTest() override { SetMessageBoxHandler(nullptr); }

    template <class T>
    T& Control(const char* name)
    {
        auto* control = dynamic_cast<T*>(m_form->FindComponent(name));
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }

    void Popup() { Control<TPopupMenu>("PMPB").OnPopup()(&Control<TPopupMenu>("PMPB")); }

    void AddContact(const std::string& name)
    {
        Popup();
        Control<TMenuItem>("PMAdd").Click();
        Control<TEdit>("PBNam").SetText(name);
        Control<TEdit>("PBNum").SetText("5550100");
        Control<TComboBox>("PBG").SetItemIndex(0);
        Control<TButton>("BPBOp").Click();
    }

    // The current row's name; empty while the grid's query has none.
    [[nodiscard]] std::string CurrentName() const
    {
        TADOQuery& query = *m_form->QAll;
        return query.Active() && !query.IsEmpty() ? query.FieldByName("NAME")->AsString() : std::string();
    }
};

TEST_F(GridRefreshTest, APopupOpenedWhileThePhonebookIsReadAgainCanDeleteTheChosenContact)
{
    m_form->BPBM->Click();
    for (const char* name : {"Ann", "Bob"})
        AddContact(name);
    ASSERT_TRUE(m_form->QAll->Locate("NAME", Variant("Bob"), 0));

    // The user's right click, whenever the window's messages run during the next write.
    struct TProbe {
        bool deleteEnabled;
        std::string row;
    };
    std::vector<TProbe> probes;
    TTimer rightClick(nullptr);
    rightClick.SetInterval(1);
    rightClick.SetOnTimer(TNotifyEvent::FromFunction([&](TObject*) {
        Popup();
        probes.push_back({Control<TMenuItem>("PMDelO").Enabled(), CurrentName()});
    }));

    AddContact("Carl");
    rightClick.SetEnabled(false);

    ASSERT_FALSE(probes.empty()) << "the page let the window's messages run";
    for (const TProbe& probe : probes) {
        EXPECT_TRUE(probe.deleteEnabled);
        EXPECT_EQ(probe.row, "Bob");
    }
    EXPECT_EQ(CurrentName(), "Bob") << "the chosen contact stays chosen";
}

} // namespace
