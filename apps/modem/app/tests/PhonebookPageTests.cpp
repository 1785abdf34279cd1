// The phonebook page's detail panel as the keyboard meets it.

#include "MainWindowFixture.h"

#include "tests/support/manager/Contacts.h"

#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"

#include <string>

namespace {

// Reaches the main form's controls by component name and drives its phonebook popup menu the way a
// user would.
class PhonebookPageTest : public MainWindowFixture {
protected:
    // dynamic_cast yields null when no component has that name or it is of another type, and the
    // failure message then carries the name.
    template <class T>
    T& Control(const char* name)
    {
        auto* control = dynamic_cast<T*>(m_form->FindComponent(name));
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }

    // Runs the PMPB menu's OnPopup handler, as a real popup would, before clicking the item, then
    // pumps messages so the form has reacted before the test reads it.
    void Choose(const char* item)
    {
        TPopupMenu& menu = Control<TPopupMenu>("PMPB");
        menu.OnPopup()(&menu);
        Control<TMenuItem>(item).Click();
        Application->ProcessMessages();
    }
};

// Whichever way the panel opens, the name field has the focus, so what the user types next is the
// contact's name.
TEST_F(PhonebookPageTest, TheDetailPanelOpensWithTheFocusOnTheName)
{
    AddContact(*m_form->QAll, "Ann", "5550100");
    // Opens the phonebook page, so that its menu items act on the list holding Ann.
    m_form->BPBMClick(m_form->BPBM);
    Application->ProcessMessages();
    struct TCase {
        const char* item;
        std::string nameAfterTyping;
    };
    // PMAdd opens an empty panel, so typing gives "Bo"; PPME opens Ann's entry, so the typed text
    // is appended and gives "AnnBo".
    for (const TCase& opening : {TCase{"PMAdd", "Bo"}, TCase{"PPME", "AnnBo"}}) {
        Choose(opening.item);
        TEdit& name = Control<TEdit>("PBNam");
        ASSERT_TRUE(m_form->POp->Visible()) << opening.item;
        EXPECT_EQ(GetFocus(), name.Handle()) << opening.item;
        // Moves the caret to the end, so that typed text is added after the name instead of
        // replacing a selection.
        name.SetSelStart(static_cast<int>(name.Text().size()));
        Screen().InjectText(TopLevelId(m_form->Handle()), "Bo");
        Application->ProcessMessages();
        EXPECT_EQ(name.Text(), opening.nameAfterTyping) << opening.item;
        SaveScreenshot(std::string("phonebook-panel-") + opening.item);
        Control<TButton>("BPBC").Click();
    }
}

} // namespace
