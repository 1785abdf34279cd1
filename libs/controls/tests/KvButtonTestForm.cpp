/*
 * Defines the buttons test form's class description, its form text and the fixture that loads and
 * shows it, plus helpers that read form data into a new form and write it back. DescribeTestForm
 * links the names in the form text to fields and handlers, so reading sets OkButton and the others
 * and binds OnClick = Clicked. SetUp registers the class and text before the form is created.
 * RoundTrip registers new text for the same class, so any form created after it reads that text.
 */
#include "KvButtonTestForm.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"

namespace {

void DescribeTestForm(TClassBuilder& c)
{
    c.Field("OkButton", &TKvButtonsTestForm::OkButton);
    c.Field("CancelButton", &TKvButtonsTestForm::CancelButton);
    c.Field("GroupA", &TKvButtonsTestForm::GroupA);
    c.Field("GroupB", &TKvButtonsTestForm::GroupB);
    c.Field("Bit", &TKvButtonsTestForm::Bit);
    c.Field("Check", &TKvButtonsTestForm::Check);
    c.Method("Clicked", &TKvButtonsTestForm::Clicked);
    c.Method("MouseEntered", &TKvButtonsTestForm::MouseEntered);
    c.Method("MouseLeft", &TKvButtonsTestForm::MouseLeft);
}

// Every object name must match a field described above; OK and Cancel carry modal results 1 and 2,
// which Clicked logs.
const char* FormText = R"(object KvButtonsTestForm: TKvButtonsTestForm
  Left = 20
  Top = 20
  Caption = 'Buttons'
  ClientWidth = 320
  ClientHeight = 200
  BorderStyle = bsSingle
  object OkButton: TKvButton
    Left = 8
    Top = 8
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 0
    OnClick = Clicked
  end
  object CancelButton: TKvButton
    Left = 90
    Top = 8
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
    TabOrder = 1
    OnClick = Clicked
  end
  object GroupA: TKvButton
    Left = 8
    Top = 40
    Caption = 'A'
    GroupIndex = 1
    TabOrder = 2
    OnClick = Clicked
  end
  object GroupB: TKvButton
    Left = 90
    Top = 40
    Caption = 'B'
    GroupIndex = 1
    TabOrder = 3
    OnClick = Clicked
  end
  object Bit: TKvBitBtn
    Left = 8
    Top = 72
    Width = 100
    Height = 30
    Caption = 'Go'
    TabOrder = 4
    OnClick = Clicked
  end
  object Check: TKvCheckBox
    Left = 8
    Top = 112
    Width = 120
    Caption = '&Check'
    AllowGrayed = True
    TabOrder = 5
    OnClick = Clicked
    OnMouseEnter = MouseEntered
    OnMouseLeave = MouseLeft
  end
end
)";

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TKvButtonsTestForm, TForm, ComponentCreator<TKvButtonsTestForm>, DescribeTestForm)

void TKvButtonsTestForm::Clicked(TObject* sender)
{
    // Reads the form's ModalResult at click time, so the log shows whether the button's result
    // reached the form before OnClick ran.
    Events.push_back("click " + static_cast<TComponent*>(sender)->Name() + " " + std::to_string(ModalResult()));
}

void KvButtonsTest::SetUp()
{
    KvFormFixture::SetUp();
    // The class and its text must be registered before UseForm creates the form from them.
    RegisterClass(TKvButtonsTestForm::StaticClass());
    RegisterFormText(TKvButtonsTestForm::StaticClass(), FormText);
    UseForm(TKvButtonsTestForm::StaticClass());
    m_buttons = static_cast<TKvButtonsTestForm*>(m_form.get());
    ShowForm();
    ASSERT_TRUE(m_form->Showing());
    ASSERT_NE(Shown(*m_buttons->OkButton, POINT{1, 1}), 0xDEADBEEFu & 0xFFFFFF);
}

std::vector<std::string> KvButtonsTest::TakeEvents()
{
    std::vector<std::string> events;
    // Swapping empties the form's log, so each call returns only the events since the previous
    // one.
    events.swap(m_buttons->Events);
    return events;
}

std::string RoundTrip(const std::string& text)
{
    RegisterFormText(TKvButtonsTestForm::StaticClass(), text);
    // Creating the form reads the text just registered; the unique_ptr destroys it once it has
    // been written.
    std::unique_ptr<TCustomForm> form(TCustomForm::Create(TKvButtonsTestForm::StaticClass(), nullptr));
    return WriteComponentText(form.get());
}

std::string FormAround(const std::string& objects)
{
    // Callers pass objects already indented and ending in their own end lines.
    return "object KvButtonsTestForm: TKvButtonsTestForm\n  Caption = 'Round'\n" + objects + "end\n";
}
