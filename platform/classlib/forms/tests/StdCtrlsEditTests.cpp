/*
 * Tests TEdit and TMemo on a fresh form that the fixture builds for each test, with every control
 * added through Add reporting into one OnChange counter. Several tests run the same steps before
 * and after the window handle exists, checking that text, lines and properties set early reach the
 * window, survive its recreation and read back the same. Other tests drive the controls as a user
 * would, through clipboard calls and through keys and text injected via the fixture's display, and
 * one builds a memo from form text.
 */
#include "ControlsTestClasses.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/winapi/controls/Edit.h"

#include <memory>

namespace {

class EditControlTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // Registering the two classes lets form text that names them, as in
        // FormDataCreatesEditsWithTheirProperties, be read into controls.
        RegisterClasses({TEdit::StaticClass(), TMemo::StaticClass()});
        m_form = std::make_unique<TForm>(nullptr);
        m_form->SetBounds(50, 50, 320, 240);
    }
    void TearDown() override
    {
        // The form and its controls go first, so they are gone before the fixture's own teardown
        // runs; this is the reverse of SetUp's order.
        m_form.reset();
        ControlsFixture::TearDown();
    }
    template <class T>
    T* Add(TRect bounds)
    {
        // The form is passed both as the constructor argument and as the parent, so the control
        // shows once the form does.
        auto* control = new T(m_form.get());
        control->SetBoundsRect(bounds);
        control->SetParent(m_form.get());
        // Every control reports into the same m_changes counter, so a test sets it back to 0 when
        // only later changes count.
        control->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { ++m_changes; }));
        return control;
    }
    void ShowAndFocus(TWinControl& control)
    {
        m_form->Show();
        control.SetFocus();
        // Focus arrives through the message queue, so this pumps until the control reports it; a
        // failing ASSERT here returns only from this helper, not from the test.
        ASSERT_TRUE(PumpUntil([&] { return control.Focused(); }));
    }
    std::unique_ptr<TForm> m_form;
    int m_changes = 0;
};

TEST_F(EditControlTest, SettingTextFiresOnChangeOnceWithOrWithoutAWindow)
{
    auto* edit = Add<TEdit>(Rect(10, 10, 130, 31));
    auto* memo = Add<TMemo>(Rect(10, 40, 200, 120));
    edit->SetText("before");
    memo->SetText("before");
    EXPECT_EQ(m_changes, 2);
    // Showing the form creates the windows, so the steps below take the windowed path.
    m_form->Show();
    m_changes = 0;
    edit->SetText("after");
    memo->SetText("after");
    EXPECT_EQ(m_changes, 2);
    EXPECT_EQ(edit->Text(), "after");
    // Adding a line counts as one more change, and the new line is joined to the text with CRLF.
    memo->Lines()->Add("line");
    EXPECT_EQ(m_changes, 3);
    EXPECT_EQ(memo->Text(), "after\r\nline");
}

TEST_F(EditControlTest, MemoLinesBehaveAlikeWithAndWithoutAWindow)
{
    // The same steps run on a memo without a window and then on one whose handle is forced with
    // HandleNeeded; streaming windowed into each check tells the two runs apart when one fails.
    for (const bool windowed : {false, true}) {
        auto* memo = Add<TMemo>(Rect(10, 40, 300, 200));
        if (windowed)
            memo->HandleNeeded();
        TStrings& lines = *memo->Lines();
        lines.Add("one");
        lines.Add("three");
        lines.Insert(1, "two");
        EXPECT_EQ(lines.Count(), 3) << windowed;
        EXPECT_EQ(lines.Strings(1), "two") << windowed;
        lines.Delete(0);
        // After "one" is deleted, index 1 holds "three", so replacing it gives the two lines
        // checked next.
        lines.SetStrings(1, "THREE");
        EXPECT_EQ(memo->Text(), "two\r\nTHREE\r\n") << windowed;
        // A bare LF also splits lines, and the text reads back with CRLF.
        lines.SetText("a\nb");
        EXPECT_EQ(memo->Text(), "a\r\nb") << windowed;
        EXPECT_EQ(lines.Count(), 2) << windowed;
        // A line that is not there is an error, never the caret's line.
        EXPECT_THROW(lines.Delete(-1), EStringListError) << windowed;
        EXPECT_THROW(lines.SetStrings(-1, "x"), EStringListError) << windowed;
        // With two lines, index 2 equals the count and is out of range.
        EXPECT_THROW(lines.Delete(2), EStringListError) << windowed;
        // The three failed calls leave the text untouched.
        EXPECT_EQ(memo->Text(), "a\r\nb") << windowed;
        lines.Clear();
        EXPECT_EQ(lines.Count(), 0) << windowed;
        // Deleting the memo lets the next pass start with a new one.
        delete memo;
    }
}

TEST_F(EditControlTest, PropertiesReachTheWindowAndSurviveRecreation)
{
    auto* edit = Add<TEdit>(Rect(10, 10, 130, 31));
    edit->SetMaxLength(5);
    edit->SetPasswordChar('#');
    edit->SetReadOnly(true);
    // The text set from code is six characters, more than MaxLength 5, and it is kept whole; the
    // later checks rely on all of "secret" being there.
    edit->SetText("secret");
    const HWND window = edit->Handle();
    EXPECT_EQ(SendMessageA(window, EM_GETLIMITTEXT, 0, 0), 5);
    EXPECT_EQ(SendMessageA(window, EM_GETPASSWORDCHAR, 0, 0), '#');
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    edit->SetModified(true);
    // Changing the border style gives the edit a new window, so the handle is fetched again, and
    // the checks below show that Modified, the text and the password character carry over.
    edit->SetBorderStyle(bsNone);
    EXPECT_EQ(GetWindowLongA(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(edit->Text(), "secret");
    EXPECT_EQ(SendMessageA(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), '#');

    edit->SetSelStart(1);
    edit->SetSelLength(3);
    // Start 1 and length 3 over "secret" select "ecr"; replacing them with "-" leaves "s-et", four
    // characters, which SelectAll then covers.
    EXPECT_EQ(edit->SelText(), "ecr");
    edit->SetReadOnly(false);
    edit->SetSelText("-");
    EXPECT_EQ(edit->Text(), "s-et");
    edit->SelectAll();
    EXPECT_EQ(edit->SelLength(), 4);
}

TEST_F(EditControlTest, ClipboardRoundTripAndUndo)
{
    auto* source = Add<TEdit>(Rect(10, 10, 130, 31));
    auto* target = Add<TEdit>(Rect(10, 40, 130, 61));
    source->SetText("shared");
    source->SelectAll();
    source->CutToClipboard();
    EXPECT_EQ(source->Text(), "");
    target->PasteFromClipboard();
    EXPECT_EQ(target->Text(), "shared");
    // Each edit keeps its own undo: the target's undo removes the paste, and the source's undo
    // brings back the text that was cut.
    EXPECT_TRUE(target->CanUndo());
    target->Undo();
    EXPECT_EQ(target->Text(), "");
    source->Undo();
    EXPECT_EQ(source->Text(), "shared");
}

TEST_F(EditControlTest, TypingThroughTheFormRespectsWantReturnsAndCharCase)
{
    auto* edit = Add<TEdit>(Rect(10, 10, 130, 31));
    auto* memo = Add<TMemo>(Rect(10, 40, 200, 120));
    edit->SetText("x");
    ShowAndFocus(*edit);
    // Turning on upper case converts the text already there, not only text typed later.
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->Text(), "X");
    edit->SetText("");
    edit->SetFocus();
    m_changes = 0;
    // The text goes to the form's window and reaches the control that has focus; each typed
    // character is one change, hence 2.
    m_display->InjectText(Id(*m_form), "ab");
    ASSERT_TRUE(PumpUntil([&] { return edit->Text() == "AB"; }));
    EXPECT_EQ(m_changes, 2);

    memo->SetWantReturns(false);
    memo->SetFocus();
    m_display->InjectText(Id(*m_form), "x");
    // With WantReturns off, the Enter between "x" and "y" adds nothing to the memo.
    m_display->InjectKeyPress(Id(*m_form), VK_RETURN, "\r");
    m_display->InjectText(Id(*m_form), "y");
    ASSERT_TRUE(PumpUntil([&] { return memo->Text().size() >= 2; }));
    EXPECT_EQ(memo->Text(), "xy");
    memo->SetWantReturns(true);
    m_display->InjectKeyPress(Id(*m_form), VK_RETURN, "\r");
    // With WantReturns on, Enter adds CRLF and moves the caret to the second line.
    ASSERT_TRUE(PumpUntil([&] { return memo->Text().size() > 2; }));
    EXPECT_EQ(memo->Text(), "xy\r\n");
    EXPECT_EQ(memo->CaretPos().y, 1);
}

TEST_F(EditControlTest, FormDataCreatesEditsWithTheirProperties)
{
    std::unique_ptr<TComponent> memo(ReadComponentText("object M: TMemo\n"
                                                       "  ScrollBars = ssVertical\n"
                                                       "  WordWrap = False\n"
                                                       "  MaxLength = 160\n"
                                                       "  Lines.Strings = (\n"
                                                       "    'first'\n"
                                                       "    'second')\n"
                                                       "end"));
    auto* m = dynamic_cast<TMemo*>(memo.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ScrollBars(), ssVertical);
    EXPECT_FALSE(m->WordWrap());
    EXPECT_EQ(m->MaxLength(), 160);
    // Each line from Lines.Strings ends with CRLF, the last one included.
    EXPECT_EQ(m->Text(), "first\r\nsecond\r\n");
}

} // namespace

namespace {

TEST_F(EditControlTest, TheControlsColourFillsTheEditEvenWhenReadOnly)
{
    auto* edit = Add<TEdit>(Rect(10, 10, 130, 31));
    auto* readOnly = Add<TEdit>(Rect(10, 40, 130, 61));
    edit->SetColor(clYellow);
    readOnly->SetColor(clAqua);
    readOnly->SetReadOnly(true);
    m_form->Show();
    // The point lies inside each edit, so its pixel must show that control's colour; the pump
    // waits for painting to finish after Show.
    EXPECT_TRUE(PumpUntil([&] { return Shown(*edit, POINT{100, 8}) == Rgb(clYellow); }));
    EXPECT_TRUE(PumpUntil([&] { return Shown(*readOnly, POINT{100, 8}) == Rgb(clAqua); }));
}

} // namespace
