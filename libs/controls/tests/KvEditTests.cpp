/*
 * Drives TKvEdit controls on a shown form through KvFormFixture, using focus changes, mouse moves,
 * typed keys and clipboard pastes. It checks the colour the edit reports, the pixels shown in its
 * window and client, its text and the events it raises. The fixture adds two edits and gives the
 * second tab order 0, so the form starts with the tested edit unfocused; tests call ShowForm
 * before focusing or typing. A second fixture shows a drop button and records its open and close
 * events, and whether the mouse was captured and the button down while the drop was open.
 * Form-data tests read component text, check that old property names convert, and write the text
 * back.
 */
#include "KvFormFixture.h"

#include "libs/controls/KvEdit.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "tests/support/components/ScopedLook.h"

#include <string>

namespace {

class KvEditTest : public KvFormFixture {
protected:
    void SetUp() override
    {
        KvFormFixture::SetUp();
        RegisterKvEditClasses();
        m_edit = Add<TKvEdit>(Rect(20, 20, 180, 44));
        m_other = Add<TKvEdit>(Rect(20, 60, 180, 84));
        m_other->SetTabOrder(0); // the shown form starts on the other edit: m_edit starts unfocused
    }
    // A filter that lets only digits through, as the manager's number edit has it.
    void DigitsOnly()
    {
        // Counts every character it sees, then refuses anything but digits and backspace by
        // setting the key to zero.
        m_edit->SetOnKeyPress(TKeyPressEvent::FromFunction([this](TObject*, char& key) {
            ++m_keyPresses;
            if ((key < '0' || key > '9') && key != '\b')
                key = '\0';
        }));
    }

    TKvEdit* m_edit = nullptr;
    TKvEdit* m_other = nullptr;
    // Counts calls to a key-press handler, so tests can show whether pasted or entered characters
    // went through it.
    int m_keyPresses = 0;
};

TEST_F(KvEditTest, ColourFollowsTheState)
{
    m_edit->SetFocusColor(clYellow);
    m_edit->SetReadOnlyColor(clAqua);
    m_edit->SetDisabledColor(clSilver);
    ShowForm();
    const struct {
        bool enabled;
        bool focused;
        bool readOnly;
        bool readOnlyColorOnFocus;
        TColor expected;
    } cases[] = {
        {true, false, false, false, clWindow},
        {true, true, false, false, clYellow},
        {true, false, true, false, clAqua},
        {true, true, true, false, clYellow},
        // The installer's path edit: read-only, and its read-only colour kept while focused.
        {true, true, true, true, clAqua},
        {false, false, false, false, clSilver},
        {false, false, true, true, clSilver},
    };
    for (const auto& c : cases) {
        m_edit->SetReadOnlyColorOnFocus(c.readOnlyColorOnFocus);
        m_edit->SetReadOnly(c.readOnly);
        m_edit->SetEnabled(c.enabled);
        // The other edit is focused only when it can take focus. Enabled is put back after each
        // case, because a disabled edit could not be focused in the next one.
        if (c.focused)
            Focus(*m_edit);
        else if (m_other->CanFocus())
            Focus(*m_other);
        EXPECT_EQ(m_edit->Color(), c.expected) << c.enabled << c.focused << c.readOnly << c.readOnlyColorOnFocus;
        // The pixel near the client's top-right corner shows the colour actually painted, which
        // must match the colour the edit reports.
        EXPECT_EQ(Shown(*m_edit, POINT{m_edit->ClientWidth() - 3, 3}), Rgb(c.expected))
            << c.enabled << c.focused << c.readOnly << c.readOnlyColorOnFocus;
        m_edit->SetEnabled(true);
    }
    // The colour the user set comes back once the state is left.
    Focus(*m_other);
    m_edit->SetReadOnly(false);
    // Leaving focus and read-only brings back clWindow, the colour the test never changed.
    EXPECT_EQ(m_edit->Color(), clWindow);
}

TEST_F(KvEditTest, FocusColourMovesWithTheColourOnlyWhenTheyMatched)
{
    // While the focus colour equals the colour, setting the colour moves both. Once another focus
    // colour is set it stays when the colour changes, and losing focus shows the plain colour.
    m_edit->SetColor(clCream);
    EXPECT_EQ(m_edit->FocusColor(), clCream);
    m_edit->SetFocusColor(clYellow);
    m_edit->SetColor(clMoneyGreen);
    EXPECT_EQ(m_edit->FocusColor(), clYellow);
    ShowForm();
    Focus(*m_edit);
    Focus(*m_other);
    EXPECT_EQ(m_edit->Color(), clMoneyGreen);
}

TEST_F(KvEditTest, FrameIsDrawnInItsStyleAndLightsUpWhileHot)
{
    m_edit->SetFramingPreference(fpCustomFraming);
    m_edit->SetFrameVisible(true);
    m_edit->SetFrameColor(clRed);
    m_edit->SetFrameHotColor(clBlue);
    ShowForm();
    // ShownInWindow reads window coordinates, so x 0 and right are the frame's columns and x 1 is
    // the border pixel just inside.
    const int right = m_edit->Width() - 1;
    // Flat: one line on every side, the rest of the standard border in the edit's colour.
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{0, 5}), Rgb(clRed));
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{right, 5}), Rgb(clRed));
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{1, 5}), Rgb(clWindow));

    m_edit->SetFrameSides(TSides{sdLeft, sdTop});
    Pump();
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{0, 5}), Rgb(clRed));
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{right, 5}), Rgb(clWindow));

    // Hot tracking brings back every side and draws the hot style, two pixels wide, under the
    // mouse and while focused.
    m_edit->SetFrameHotTrack(true);
    // Turning hot tracking on resets the framed sides to all four.
    EXPECT_EQ(m_edit->FrameSides(), AllSides);
    Pump();
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{1, 5}), Rgb(clWindow));
    MoveMouse(*m_edit, POINT{10, 5});
    EXPECT_TRUE(m_edit->FrameIsHot());
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{0, 5}), Rgb(clBlue));
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{1, 5}), Rgb(clBlue));
    MoveMouse(*m_form, POINT{300, 200});
    EXPECT_FALSE(m_edit->FrameIsHot());
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{1, 5}), Rgb(clWindow));
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{0, 5}), Rgb(clRed));
    Focus(*m_edit);
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{1, 5}), Rgb(clBlue));
    Focus(*m_other);
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{1, 5}), Rgb(clWindow));

    // Disabled, the frame stays and the ring under it takes the disabled colour.
    m_edit->SetEnabled(false);
    Pump();
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{0, 5}), Rgb(clRed));
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{1, 5}), Rgb(clBtnFace));
}

// Whoever answers the edit's colour message (a skin) may paint its client on a colour of its own:
// the ring under the frame takes that colour too, so the frame meets the client without a seam.
TEST_F(KvEditTest, TheRingUnderTheFrameTakesTheColourTheClientIsPaintedOn)
{
    m_edit->SetFramingPreference(fpCustomFraming);
    m_edit->SetFrameVisible(true);
    // The edit's own window procedure is kept so the wrapper can call it first and the test can
    // restore it. The wrapper captures the local brush by reference, so it must be removed before
    // the brush is destroyed.
    const TWndMethod own = m_edit->WindowProc();
    const GdiObject<HBRUSH> teal(CreateSolidBrush(ColorToRGB(clTeal)));
    m_edit->SetWindowProc([&](TMessage& message) {
        own(message);
        // Answering the colour message after the edit's own handler replaces its background colour
        // and brush with teal.
        if (message.Msg == CN_CTLCOLORSTATIC) {
            (void)SetBkColor(reinterpret_cast<HDC>(message.WParam), ColorToRGB(clTeal));
            message.Result = reinterpret_cast<LRESULT>(teal.Get());
        }
    });
    ShowForm();
    m_edit->SetEnabled(false);
    Pump();
    // Disabled, both the client and the ring at x 1 show teal.
    EXPECT_EQ(Shown(*m_edit, POINT{m_edit->ClientWidth() - 3, 3}), Rgb(clTeal));
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{1, 5}), Rgb(clTeal));
    m_edit->SetWindowProc(own);
}

// A disabled edit on a look's face (as a skin gives it) is framed in the look's 3-D colours, as its
// other controls are, not in shades of the face.
TEST_F(KvEditTest, ADisabledEditOnALooksFaceIsFramedInItsEdges)
{
    const ScopedLook look;
    m_edit->SetFramingPreference(fpCustomFraming);
    m_edit->SetFrameVisible(true);
    m_edit->SetFrameStyle(fsLowered);
    m_edit->SetDisabledColor(static_cast<TColor>(ScopedLook::Colors.Face));
    m_edit->SetEnabled(false);
    ShowForm();
    const int right = m_edit->Width() - 1;
    const struct {
        int x;
        COLORREF edge;
    } cases[] = {{0, ScopedLook::Colors.Shadow},
                 {1, ScopedLook::Colors.DarkShadow},
                 {right, ScopedLook::Colors.Light},
                 {right - 1, ScopedLook::Colors.SoftLight}};
    // The left frame is read at x 0 and 1 and the right at its last two columns, all on row 8.
    for (const auto& c : cases)
        EXPECT_EQ(ShownInWindow(*m_edit, POINT{c.x, 8}), Rgb(static_cast<TColor>(c.edge))) << c.x;
}

TEST_F(KvEditTest, AlignmentReachesTheWindow)
{
    m_edit->SetText("keep");
    ShowForm();
    const struct {
        TAlignment alignment;
        DWORD style;
    } cases[] = {{taRightJustify, ES_RIGHT}, {taCenter, ES_CENTER}, {taLeftJustify, ES_LEFT}};
    for (const auto& c : cases) {
        m_edit->SetAlignment(c.alignment);
        const auto style = static_cast<DWORD>(GetWindowLongA(m_edit->Handle(), GWL_STYLE));
        // ES_LEFT is zero, so masking with ES_RIGHT and ES_CENTER isolates the alignment bits. The
        // edit must stay single-line, and its text must survive the style changes.
        EXPECT_EQ(style & (ES_RIGHT | ES_CENTER), c.style) << c.alignment;
        EXPECT_EQ(style & ES_MULTILINE, 0U);
    }
    EXPECT_EQ(m_edit->Text(), "keep");
}

TEST_F(KvEditTest, MouseEnterAndLeaveAreReported)
{
    std::string events;
    m_edit->SetOnMouseEnter(TNotifyEvent::FromFunction([&](TObject*) { events += "enter "; }));
    m_edit->SetOnMouseLeave(TNotifyEvent::FromFunction([&](TObject*) { events += "leave "; }));
    ShowForm();
    MoveMouse(*m_edit, POINT{10, 5});
    MoveMouse(*m_edit, POINT{20, 6});
    MoveMouse(*m_other, POINT{10, 5});
    // Two moves inside the edit give a single enter, and moving to the other edit gives one leave.
    EXPECT_EQ(events, "enter leave ");
}

TEST_F(KvEditTest, TypingSelectingAndReplacing)
{
    ShowForm();
    Focus(*m_edit);
    Type("hello world");
    EXPECT_EQ(m_edit->Text(), "hello world");
    Key(VK_LEFT, ModShift);
    Key(VK_LEFT, ModShift);
    // Two shift-left presses from the end select the last two characters, which the typed k then
    // replaces.
    EXPECT_EQ(m_edit->SelText(), "ld");
    Type("k");
    EXPECT_EQ(m_edit->Text(), "hello work");
}

TEST_F(KvEditTest, PastingLetsInOnlyWhatTypingWould)
{
    DigitsOnly();
    m_edit->SetMaxLength(8);
    ShowForm();
    Focus(*m_edit);
    Type("12a3");
    EXPECT_EQ(m_edit->Text(), "123");

    // Every way of pasting goes through the filter; a second line is not taken.
    Clipboard()->SetAsText("4;x5\r\n99");
    Key('V', ModControl, "\x16");
    // The control-V key carries its character, so the path of a real key press is followed. The
    // filter refuses ';' and 'x', and the paste stops at the line break, so only 4 and 5 are
    // added.
    EXPECT_EQ(m_edit->Text(), "12345");
    Clipboard()->SetAsText("+6");
    Key(VK_INSERT, ModShift);
    EXPECT_EQ(m_edit->Text(), "123456");
    // Past the length limit nothing more is taken.
    Clipboard()->SetAsText("7 8 9 0");
    (void)SendMessageA(m_edit->Handle(), WM_PASTE, 0, 0);
    // The limit of 8 lets in only 7 and 8 from the third paste; WM_PASTE sent straight to the
    // window is filtered as well.
    EXPECT_EQ(m_edit->Text(), "12345678");

    // A character the filter refuses goes whole, whatever its length.
    m_edit->SetText("");
    Clipboard()->SetAsText("1\xC3\xA9"
                           "2\xE2\x82\xAC"
                           "3");
    Key('V', ModControl, "\x16");
    // Each refused character between the digits is dropped entirely, leaving no stray bytes.
    EXPECT_EQ(m_edit->Text(), "123");

    // Pasted text replaces the selection, as typing does.
    m_edit->SelectAll();
    Clipboard()->SetAsText("x9");
    Key('V', ModControl, "\x16");
    // With the whole text selected, the filter refuses x and the 9 replaces everything.
    EXPECT_EQ(m_edit->Text(), "9");
}

TEST_F(KvEditTest, PastingCutsAtTheLimitOnAWholeCharacter)
{
    // A filter that lets everything through but counts what it saw.
    m_edit->SetOnKeyPress(TKeyPressEvent::FromFunction([this](TObject*, char&) { ++m_keyPresses; }));
    m_edit->SetMaxLength(5);
    ShowForm();
    Focus(*m_edit);
    Type("ab");
    Clipboard()->SetAsText("\xC3\xA9\xC3\xA9");
    Key('V', ModControl, "\x16");
    // The paste is four bytes and the limit of 5 leaves room for three after ab, yet the cut falls
    // after two, keeping whole characters.
    EXPECT_EQ(m_edit->Text(), "ab\xC3\xA9");
    // More than the two typed keys reached the handler, so pasted characters went through it too.
    EXPECT_GT(m_keyPresses, 2);
}

TEST_F(KvEditTest, FormThatPreviewsKeysFiltersPastingToo)
{
    // With key preview on, the form's handler also sees pasted characters and refuses the minus.
    m_form->SetKeyPreview(true);
    m_form->SetOnKeyPress(TKeyPressEvent::FromFunction([](TObject*, char& key) {
        if (key == '-')
            key = '\0';
    }));
    ShowForm();
    Focus(*m_edit);
    Type("1-2");
    Clipboard()->SetAsText("3-4");
    Key('V', ModControl, "\x16");
    EXPECT_EQ(m_edit->Text(), "1234");
}

TEST_F(KvEditTest, ReadOnlyEditTakesNoPaste)
{
    DigitsOnly();
    m_edit->SetReadOnly(true);
    m_edit->SetText("42");
    ShowForm();
    Focus(*m_edit);
    Clipboard()->SetAsText("7");
    Key('V', ModControl, "\x16");
    EXPECT_EQ(m_edit->Text(), "42");
    // The handler was never called, so a read-only edit does not pass pasted text to the filter.
    EXPECT_EQ(m_keyPresses, 0);
}

TEST_F(KvEditTest, EnterMovesOnWithTabOnEnterWithoutAKeyPress)
{
    m_edit->SetOnKeyPress(TKeyPressEvent::FromFunction([this](TObject*, char&) { ++m_keyPresses; }));
    m_edit->SetTabOnEnter(true);
    ShowForm();
    Focus(*m_edit);
    // The key is injected at the form's window. With TabOnEnter set, focus moves on and the
    // key-press handler never sees the return.
    m_display->InjectKeyPress(reinterpret_cast<WindowId>(m_form->Handle()), VK_RETURN, "\r");
    Pump();
    EXPECT_TRUE(m_other->Focused());
    EXPECT_EQ(m_keyPresses, 0);
}

TEST_F(KvEditTest, InvalidInputHandlerNamesTheError)
{
    m_edit->SetEditMask("000;1;_");
    ShowForm();
    Focus(*m_edit);
    Type("1");
    // The handler replaces the error text, and ValidateEdit throws EDBEditError carrying it when
    // the input does not satisfy the mask.
    m_edit->SetOnInvalidInput(
        TKvInvalidInputEvent::FromFunction([](TObject*, std::string& text) { text = "Three digits, please."; }));
    try {
        m_edit->ValidateEdit();
        ADD_FAILURE() << "no error";
    } catch (const EDBEditError& error) {
        EXPECT_STREQ(error.what(), "Three digits, please.");
    }
}

// ---- Form data -----------------------------------------------------------------------------------

constexpr const char* EDIT_FORM = R"(object Holder: TForm
  object Number: TKvEdit
    Left = 8
    Top = 8
    Width = 120
    Height = 21
    Color = clCream
    FocusColor = clYellow
    FrameColor = clNavy
    FrameHotColor = clRed
    FrameSides = [sdLeft, sdBottom]
    FrameVisible = True
    FramingPreference = fpCustomFraming
    ReadOnlyColor = clAqua
    ReadOnlyColorOnFocus = True
    TabOnEnter = True
    Text = '5550100'
  end
  object Old: TKvEdit
    Left = 8
    Top = 40
    FrameSides = [sdTop]
    FrameFlat = True
    FrameFocusStyle = fsGroove
    FrameFlatStyle = fsBump
  end
end
)";

TEST_F(KvEditTest, FormDataRoundTrips)
{
    auto form = std::make_unique<TForm>(nullptr);
    (void)ReadComponentText(EDIT_FORM, form.get());
    // Number is written with current property names and Old with the old ones.
    auto* number = dynamic_cast<TKvEdit*>(form->FindComponent("Number"));
    auto* old = dynamic_cast<TKvEdit*>(form->FindComponent("Old"));
    ASSERT_TRUE(number && old);
    EXPECT_EQ(number->Color(), clCream);
    EXPECT_EQ(number->FocusColor(), clYellow);
    EXPECT_EQ(number->FrameSides(), (TSides{sdLeft, sdBottom}));
    EXPECT_TRUE(number->FrameVisible());
    EXPECT_EQ(number->Text(), "5550100");
    // The old names convert; hot tracking read from form data keeps the sides it names.
    EXPECT_TRUE(old->FrameHotTrack());
    EXPECT_TRUE(old->FrameVisible());
    // Old's FrameFlat, FrameFocusStyle and FrameFlatStyle come out as hot tracking on, fsStatus as
    // the frame style and fsGroove as the hot style.
    EXPECT_EQ(old->FrameStyle(), fsStatus);
    EXPECT_EQ(old->FrameHotStyle(), fsGroove);
    EXPECT_EQ(old->FrameSides(), TSides{sdTop});

    const std::string written = WriteComponentText(form.get());
    // The written text holds neither About nor any old name. Reading it into a fresh form and
    // writing again must give the same text.
    for (const char* name : {"About", "FrameFlat", "FrameFocusStyle", "FrameFlatStyle"})
        EXPECT_EQ(written.find(name), std::string::npos) << name;
    auto copy = std::make_unique<TForm>(nullptr);
    (void)ReadComponentText(written, copy.get());
    EXPECT_EQ(WriteComponentText(copy.get()), written);
}

TEST_F(KvEditTest, StateColoursAreNotStored)
{
    auto* edit = m_edit;
    // A focus colour equal to the colour is not written.
    edit->SetColor(clCream);
    // Written straight from the fixture's edit, with no form data read.
    std::string written = WriteComponentText(edit);
    EXPECT_EQ(written.find("FocusColor"), std::string::npos);
    EXPECT_NE(written.find("Color = clCream"), std::string::npos);
    // A disabled edit shows its disabled colour, which is not its own.
    edit->SetEnabled(false);
    // Disabled, the edit reports clBtnFace, but that colour must not appear in what is written.
    EXPECT_EQ(edit->Color(), clBtnFace);
    written = WriteComponentText(edit);
    EXPECT_EQ(written.find("Color = clBtnFace"), std::string::npos);
}

} // namespace

namespace {

class KvEditDropButtonTest : public KvEditTest {
protected:
    void SetUp() override
    {
        KvEditTest::SetUp();
        // The open handler records whether the edit held the mouse capture and showed its button
        // down while the drop was open.
        m_edit->SetOnDropOpen(TNotifyEvent::FromFunction([this](TObject*) {
            m_events += "open ";
            m_capturedWhileOpen = GetCapture() == m_edit->Handle();
            m_downWhileOpen = m_edit->DropButtonState() == bsDown;
        }));
        m_edit->SetOnDropClose(TNotifyEvent::FromFunction([this](TObject*) { m_events += "close "; }));
        m_edit->SetDropButtonVisible(true);
        ShowForm();
    }
    [[nodiscard]] POINT ButtonCentre() const
    {
        // The button sits inside 2 pixels of border at the right and is one scroll bar wide, so
        // its centre is half that width further in.
        return POINT{m_edit->Width() - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2, m_edit->Height() / 2};
    }

    std::string m_events;
    bool m_capturedWhileOpen = false;
    bool m_downWhileOpen = false;
};

TEST_F(KvEditDropButtonTest, ButtonTakesItsWidthFromTheTextArea)
{
    // The text area gives up the button's width plus 4 pixels; raised, the button is not painted
    // in the window colour.
    EXPECT_EQ(m_edit->ClientWidth(), m_edit->Width() - 4 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(ShownInWindow(*m_edit, ButtonCentre()) == Rgb(clWindow), false);
    // Flat, it takes the edit's colour until the mouse comes over the edit.
    m_edit->SetFlatButtons(true);
    m_edit->SetFlatButtonColor(clYellow);
    Pump();
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{m_edit->Width() - 4, 3}), Rgb(clWindow));
    MoveMouse(*m_edit, POINT{5, 5});
    EXPECT_EQ(ShownInWindow(*m_edit, POINT{m_edit->Width() - 5, 4}), Rgb(clYellow));
}

TEST_F(KvEditDropButtonTest, ClickDropsAndFocuses)
{
    // A click opens and closes at once: the open handler ran with the capture held and the button
    // down, and afterwards the button is up and the capture released.
    ClickInWindow(*m_edit, ButtonCentre());
    EXPECT_EQ(m_events, "open close ");
    EXPECT_TRUE(m_capturedWhileOpen);
    EXPECT_TRUE(m_downWhileOpen);
    EXPECT_TRUE(m_edit->Focused());
    EXPECT_EQ(m_edit->DropButtonState(), bsUp);
    EXPECT_NE(GetCapture(), m_edit->Handle());
    // A click in the text drops nothing.
    ClickInWindow(*m_edit, POINT{6, 6});
    EXPECT_EQ(m_events, "open close ");
}

TEST_F(KvEditDropButtonTest, KeysDropAndGiveTheMouseBack)
{
    Focus(*m_edit);
    // F4 and Alt+Down drop the edit; Down on its own does not, and the capture is given back each
    // time.
    Key(VK_F4);
    EXPECT_EQ(m_events, "open close ");
    EXPECT_TRUE(m_capturedWhileOpen);
    EXPECT_NE(GetCapture(), m_edit->Handle());
    Key(VK_DOWN);
    EXPECT_EQ(m_events, "open close ");
    Key(VK_DOWN, ModAlt);
    EXPECT_EQ(m_events, "open close open close ");
    EXPECT_NE(GetCapture(), m_edit->Handle());
}

} // namespace
