/*
 * Checks how the frame-controller clients (border, label, progress bar, check box and edit) take
 * the settings of a TKvFrameController. It covers tying through the published FrameController
 * property or directly, the FrameControllerNotifications set that limits what a client accepts,
 * what happens when either side is deleted first, and what a client still writes to form text.
 * ClientCases pairs each client class name with the checks that Restyle's settings must produce,
 * and the table-driven tests create each class by name, tie it, check it and delete it before the
 * next case. A last test checks that labels blink in step through the shared
 * TKvBlinkingControlsList, which exists only while some label holds it.
 */
#include "KvFormFixture.h"

#include "libs/controls/KvBlinkingControlsList.h"
#include "libs/controls/KvBorder.h"
#include "libs/controls/KvEdit.h"
#include "libs/controls/KvFrameController.h"
#include "libs/controls/KvLabel.h"
#include "libs/controls/KvProgressBar.h"
#include "libs/controls/KvRadChk.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// What a controller showing frames, set up by Restyled(), must have changed in a client.
using TClientCheck = std::function<void(TControl&)>;

// ClassName serves both FindClass, when the case's control is made, and SCOPED_TRACE, so a failure
// names its class.
struct TClientCase {
    const char* ClassName;
    TClientCheck Restyled;
};

template <class T>
T& As(TControl& control)
{
    // A reference dynamic_cast throws std::bad_cast rather than yielding null, so a case paired
    // with the wrong class fails loudly.
    return dynamic_cast<T&>(control);
}

// Every client, with what it takes from a controller whose frames are grooved, on the left and
// top only, red, hot-tracked in blue, over yellow.
const TClientCase ClientCases[] = {
    {"TKvBorder",
     [](TControl& control) {
         auto& border = As<TKvBorder>(control);
         EXPECT_EQ(border.BorderOuter(), fsGroove);
         EXPECT_EQ(border.BorderSides(), (TSides{sdLeft, sdTop}));
         EXPECT_EQ(border.FlatColor(), clRed);
         EXPECT_EQ(border.FlatColorAdjustment(), 0);
         EXPECT_EQ(border.Color(), clYellow);
         // The border derives its highlight and shadow from the controller colour: yellow
         // lightened by 100 and darkened by 50.
         EXPECT_EQ(border.BorderHighlight(), LightenLuminance(clYellow, 100));
         EXPECT_EQ(border.BorderShadow(), DarkenLuminance(clYellow, 50));
     }},
    {"TKvLabel",
     [](TControl& control) {
         auto& label = As<TKvLabel>(control);
         EXPECT_EQ(label.BorderOuter(), fsGroove);
         EXPECT_EQ(label.BorderSides(), (TSides{sdLeft, sdTop}));
         EXPECT_EQ(label.FlatColor(), clRed);
         EXPECT_EQ(label.FlatColorAdjustment(), 0);
         EXPECT_EQ(label.Color(), clYellow);
         // Given an explicit colour, the label must stop following its parent's colour.
         EXPECT_FALSE(label.ParentColor());
         EXPECT_EQ(label.BorderHighlight(), LightenLuminance(clYellow, 100));
         EXPECT_EQ(label.BorderShadow(), DarkenLuminance(clYellow, 50));
     }},
    {"TKvProgressBar",
     [](TControl& control) {
         auto& bar = As<TKvProgressBar>(control);
         EXPECT_EQ(bar.BorderOuter(), fsGroove);
         EXPECT_EQ(bar.FlatColor(), clRed);
         EXPECT_EQ(bar.FlatColorAdjustment(), 0);
         // The bar takes the controller colour as BackColor; its sides are not checked.
         EXPECT_EQ(bar.BackColor(), clYellow);
     }},
    {"TKvCheckBox",
     [](TControl& control) {
         auto& box = As<TKvCheckBox>(control);
         // The check box maps the controller settings onto its own names: FillColor from Color,
         // FrameColor from FrameColor, HotTrackColor from FrameHotColor, and htsFrame because
         // FrameHotTrack is on.
         EXPECT_TRUE(box.HotTrack());
         EXPECT_EQ(box.FillColor(), clYellow);
         EXPECT_EQ(box.FrameColor(), clRed);
         EXPECT_EQ(box.FocusColor(), clAqua);
         EXPECT_EQ(box.DisabledColor(), clSilver);
         EXPECT_EQ(box.ReadOnlyColor(), clCream);
         EXPECT_TRUE(box.ReadOnlyColorOnFocus());
         EXPECT_EQ(box.HotTrackStyle(), htsFrame);
         EXPECT_EQ(box.HotTrackColor(), clBlue);
     }},
};

class FrameControllerClientsTest : public KvFormFixture {
protected:
    void SetUp() override
    {
        KvFormFixture::SetUp();
        // The form is shown before the controller exists, so every client is tied on a live form.
        ShowForm();
        m_controller = new TKvFrameController(m_form.get());
        // The name lets written form text refer to the controller.
        m_controller->SetName("Controller");
    }
    // Sets the controller up as the cases expect, frames shown or not.
    void Restyle(bool frameVisible)
    {
        m_controller->HoldUpdates();
        m_controller->SetColor(clYellow);
        m_controller->SetFocusColor(clAqua);
        m_controller->SetDisabledColor(clSilver);
        m_controller->SetReadOnlyColor(clCream);
        m_controller->SetReadOnlyColorOnFocus(true);
        m_controller->SetFrameStyle(fsGroove);
        m_controller->SetFrameColor(clRed);
        m_controller->SetFrameHotColor(clBlue);
        m_controller->SetFrameHotTrack(true);
        m_controller->SetFrameSides(TSides{sdLeft, sdTop});
        // FrameVisible is the one setting that differs between tests; the other settings are what
        // ClientCases checks.
        m_controller->SetFrameVisible(frameVisible);
        m_controller->ReleaseUpdates();
    }
    TControl* Make(const char* className)
    {
        // The class is found by name through the registration done in the fixture's SetUp.
        auto* control = dynamic_cast<TControl*>(CreateComponent(FindClass(className), m_form.get()));
        control->SetName("Client");
        control->SetBounds(10, 10, 120, 30);
        // Every case deletes its client before the next Make, so only one component named "Client"
        // exists at a time.
        control->SetParent(m_form.get());
        return control;
    }
    // The control's stored properties, its tie to the controller left out.
    static std::string Stored(TControl& control)
    {
        std::istringstream written(WriteComponentText(&control));
        std::string kept;
        for (std::string line; std::getline(written, line);)
            if (line.find("FrameController") == std::string::npos)
                kept += line + "\n";
        return kept;
    }

    TKvFrameController* m_controller = nullptr;
};

TEST_F(FrameControllerClientsTest, EachClientTakesTheSettingsOfAControllerThatShowsFrames)
{
    for (const TClientCase& c : ClientCases) {
        SCOPED_TRACE(c.ClassName);
        TControl* control = Make(c.ClassName);
        Restyle(true);
        // Tying through the published property goes the same way as form loading does.
        SetObjectProp(*control, "FrameController", m_controller);
        EXPECT_TRUE(m_controller->IsAttached(control));
        c.Restyled(*control);
        // Pumping lets the restyled client paint, and any exception it raises is recorded and
        // fails the test in TearDown.
        Pump();
        delete control;
        // Deleting the client must unregister it; the stale pointer is only compared, never used.
        EXPECT_FALSE(m_controller->IsAttached(control));
    }
}

TEST_F(FrameControllerClientsTest, AClientChangesNothingWhenTheControllerShowsNoFramesOrItAcceptsNoSetting)
{
    // With frames hidden, neither the tie nor a later FrameColor change may alter any stored
    // property.
    Restyle(false);
    for (const TClientCase& c : ClientCases) {
        SCOPED_TRACE(c.ClassName);
        TControl* control = Make(c.ClassName);
        const std::string before = Stored(*control);
        SetObjectProp(*control, "FrameController", m_controller);
        m_controller->SetFrameColor(clGreen);
        EXPECT_EQ(Stored(*control), before);
        delete control;
    }
    m_controller->SetFrameVisible(true);
    for (const TClientCase& c : ClientCases) {
        SCOPED_TRACE(c.ClassName);
        TControl* control = Make(c.ClassName);
        // An empty accepted set given before the tie means the client takes nothing from the now
        // visible frames.
        SetSetProp(*control, "FrameControllerNotifications", "[]");
        const std::string before = Stored(*control);
        SetObjectProp(*control, "FrameController", m_controller);
        // A check box told by a controller that shows frames always tracks the mouse.
        const bool hotTracks = std::string(c.ClassName) == "TKvCheckBox";
        // The HotTrack line goes just before the final "end"; e.g. "object Client:
        // TKvCheckBox\n...\nend\n" gains "  HotTrack = True" above that "end".
        const std::string expected = hotTracks ? before.substr(0, before.rfind("end")) + "  HotTrack = True\nend\n"
                                               : before;
        EXPECT_EQ(Stored(*control), expected);
        delete control;
    }
}

TEST_F(FrameControllerClientsTest, AClientForgetsAControllerThatGoesFirst)
{
    for (const TClientCase& c : ClientCases) {
        SCOPED_TRACE(c.ClassName);
        // The controller is owned by the form but deleted before the client, which must then read
        // its tie as null.
        auto* controller = new TKvFrameController(m_form.get());
        TControl* control = Make(c.ClassName);
        SetObjectProp(*control, "FrameController", controller);
        delete controller;
        EXPECT_EQ(GetObjectProp(*control, "FrameController"), nullptr);
        delete control;
    }
}

TEST_F(FrameControllerClientsTest, TheCheckBoxTakesTheHotColourOnlyForAFrameHotTrack)
{
    auto* box = Add<TKvCheckBox>(Rect(10, 10, 130, 30));
    box->SetHotTrackColor(clPurple);
    Restyle(true);
    // With FrameHotTrack off, the box keeps the interior style and its own purple; turning it on
    // must switch both the style and the colour.
    m_controller->SetFrameHotTrack(false);
    box->SetFrameController(m_controller);
    EXPECT_EQ(box->HotTrackStyle(), htsInterior);
    EXPECT_EQ(box->HotTrackColor(), clPurple);
    m_controller->SetFrameHotTrack(true);
    EXPECT_EQ(box->HotTrackStyle(), htsFrame);
    EXPECT_EQ(box->HotTrackColor(), clBlue);
}

TEST_F(FrameControllerClientsTest, TheEditTakesTheAcceptedSettingsByName)
{
    auto* edit = Add<TKvEdit>(Rect(10, 10, 130, 31));
    // The accepted set is given before the tie, so FrameColor and Color keep their defaults
    // clBtnShadow and clWindow.
    edit->SetFrameControllerNotifications(TKvFrameControllerNotifications{fcpFrameStyle, fcpFrameSides, fcpFocusColor});
    Restyle(true);
    edit->SetFrameController(m_controller);
    EXPECT_EQ(edit->FrameStyle(), fsGroove);
    EXPECT_EQ(edit->FrameSides(), (TSides{sdLeft, sdTop}));
    EXPECT_EQ(edit->FocusColor(), clAqua);
    EXPECT_EQ(edit->FrameColor(), clBtnShadow) << "not accepted";
    EXPECT_EQ(edit->Color(), clWindow) << "not accepted";
    // Later changes of an accepted setting reach the edit.
    m_controller->SetFrameStyle(fsLowered);
    EXPECT_EQ(edit->FrameStyle(), fsLowered);
    delete edit;
    // Once the edit is deleted, a change must not reach it, and the controller itself keeps
    // working.
    m_controller->SetFrameStyle(fsBump);
    EXPECT_EQ(m_controller->FrameStyle(), fsBump);
}

// A form whose controls name one controller; the edit leaves colours and its frame colour to it.
const char* const NamedControllerForm = R"(object Host: TForm
  object Controller: TKvFrameController
    Color = clYellow
    FocusColor = clAqua
    FrameColor = clRed
    FrameStyle = fsGroove
    FrameVisible = True
  end
  object Border: TKvBorder
    Left = 8
    Top = 8
    FrameController = Controller
  end
  object Label: TKvLabel
    Left = 8
    Top = 70
    Caption = 'Label'
    FrameController = Controller
    FrameControllerNotifications = [fcpFrameStyle]
  end
  object Bar: TKvProgressBar
    Left = 8
    Top = 100
    FrameController = Controller
  end
  object Box: TKvCheckBox
    Left = 8
    Top = 130
    Caption = 'Box'
    FrameController = Controller
  end
  object Edit: TKvEdit
    Left = 8
    Top = 160
    FrameController = Controller
    FrameControllerNotifications = [fcpColor, fcpFocusColor, fcpFrameStyle]
    FrameColor = clGreen
  end
end
)";

TEST_F(FrameControllerClientsTest, AFormNamingTheControllerLoadsTiedAndWritesOnlyWhatTheControllerDoesNotSupply)
{
    // Removing the fixture's controller leaves the loaded one as the only component named
    // "Controller".
    delete m_controller;
    m_controller = nullptr;
    Load(NamedControllerForm);
    auto* controller = dynamic_cast<TKvFrameController*>(m_form->FindComponent("Controller"));
    ASSERT_NE(controller, nullptr);
    for (const char* name : {"Border", "Label", "Bar", "Box", "Edit"}) {
        auto* control = dynamic_cast<TControl*>(m_form->FindComponent(name));
        ASSERT_NE(control, nullptr) << name;
        // Each named tie must resolve to the loaded controller and register the client with it.
        EXPECT_EQ(GetObjectProp(*control, "FrameController"), controller) << name;
        EXPECT_TRUE(controller->IsAttached(control)) << name;
    }
    auto& label = *dynamic_cast<TKvLabel*>(m_form->FindComponent("Label"));
    EXPECT_EQ(label.BorderOuter(), fsGroove);
    EXPECT_TRUE(label.ParentColor()) << "the label accepts only the frame style";
    EXPECT_EQ(dynamic_cast<TKvProgressBar*>(m_form->FindComponent("Bar"))->BackColor(), clYellow);
    EXPECT_EQ(dynamic_cast<TKvCheckBox*>(m_form->FindComponent("Box"))->FillColor(), clYellow);
    auto& edit = *dynamic_cast<TKvEdit*>(m_form->FindComponent("Edit"));
    EXPECT_EQ(edit.Color(), clYellow);
    EXPECT_EQ(edit.FrameStyle(), fsGroove);
    EXPECT_EQ(edit.FrameColor(), clGreen) << "not accepted, so the edit's own";

    // The form's own properties differ (the fixture's form is shown); its components must not.
    auto components = [](const std::string& text) { return text.substr(text.find("  object Controller")); };
    const std::string written = WriteComponentText(m_form.get());
    TForm copy(nullptr);
    (void)ReadComponentText(written, &copy);
    // The written form is read into a fresh form and written again; only the text from the first
    // object onward is compared, because the form headers differ.
    EXPECT_EQ(components(WriteComponentText(&copy)), components(written));
    // Edit is the last object, so this slice holds only its properties and the closing lines.
    const std::string editText = written.substr(written.find("object Edit"));
    EXPECT_NE(editText.find("FrameColor = clGreen"), std::string::npos);
    // The two leading spaces keep "  Color =" from matching inside "FocusColor =".
    for (const char* supplied : {"  Color =", "FocusColor =", "FrameStyle ="})
        EXPECT_EQ(editText.find(supplied), std::string::npos) << supplied << " is the controller's";
    std::size_t ties = 0;
    // "FrameControllerNotifications = ..." never matches, so each client adds exactly one tie line
    // to the count of five.
    for (std::size_t at = written.find("FrameController = Controller"); at != std::string::npos;
         at = written.find("FrameController = Controller", at + 1))
        ++ties;
    EXPECT_EQ(ties, 5u);
}

TEST_F(FrameControllerClientsTest, TheEditStoresWhatTheControllerDoesNotSupply)
{
    auto* edit = Add<TKvEdit>(Rect(10, 10, 130, 31));
    edit->SetName("Edit");
    edit->SetColor(clLime);
    edit->SetFocusColor(clFuchsia);
    edit->SetFrameVisible(true);
    const struct {
        const char* Property;
        TKvFrameControllerProperty Setting;
    } cases[] = {{"  Color = clLime", fcpColor},
                 {"FocusColor = clFuchsia", fcpFocusColor},
                 {"FrameVisible = True", fcpFrameVisible}};
    auto writtenEdit = [&] { return WriteComponentText(edit); };
    // Without a controller, all three of the edit's own values are written.
    for (const auto& c : cases)
        EXPECT_NE(writtenEdit().find(c.Property), std::string::npos) << c.Property << " without a controller";
    // Accepting nothing as it joins, the edit keeps its own values.
    edit->SetFrameControllerNotifications(TKvFrameControllerNotifications{});
    edit->SetFrameController(m_controller);
    for (const auto& c : cases) {
        // Accepting only one setting removes that property from the text; accepting all but that
        // one brings it back.
        edit->SetFrameControllerNotifications(TKvFrameControllerNotifications{c.Setting});
        EXPECT_EQ(writtenEdit().find(c.Property), std::string::npos) << c.Property << " supplied";
        edit->SetFrameControllerNotifications(AllFrameControllerNotifications -
                                              TKvFrameControllerNotifications{c.Setting});
        EXPECT_NE(writtenEdit().find(c.Property), std::string::npos) << c.Property << " not supplied";
    }
}

class LabelBlinkingTest : public KvFormFixture {};

TEST_F(LabelBlinkingTest, LabelsBlinkTogetherOnTheSharedListAndTheLastOneReleasesIt)
{
    auto* first = Add<TKvLabel>(Rect(10, 10, 60, 30));
    auto* second = Add<TKvLabel>(Rect(10, 40, 60, 60));
    auto* still = Add<TKvLabel>(Rect(10, 70, 60, 90));
    for (TKvLabel* label : {first, second, still}) {
        label->Font()->SetColor(clBlue);
        label->SetBlinkColor(clRed);
    }
    first->SetBlinking(true);
    second->SetBlinking(true);
    ShowForm();
    ASSERT_NE(TKvBlinkingControlsList::SharedIfMade(), nullptr);
    EXPECT_EQ(TKvBlinkingControlsList::SharedIfMade()->Count(), 3);
    // An interval set on one label becomes the shared list's interval.
    first->SetBlinkIntervalOn(300);
    EXPECT_EQ(TKvBlinkingControlsList::SharedIfMade()->IntervalOn(), 300u);

    Advance(500); // the first switch: off to on
    const TColor afterFirstTick = first->CurrentColor();
    EXPECT_EQ(second->CurrentColor(), afterFirstTick);
    // The label that does not blink keeps its font colour throughout.
    EXPECT_EQ(still->CurrentColor(), clBlue);
    // If the list is now in its on phase, 300 is the interval just set; otherwise 500 is the step
    // that caused the first switch.
    Advance(TKvBlinkingControlsList::SharedIfMade()->BlinkOn() ? 300 : 500);
    EXPECT_NE(first->CurrentColor(), afterFirstTick);
    EXPECT_EQ(second->CurrentColor(), first->CurrentColor());

    delete first;
    delete second;
    // The shared list lives while any label holds it; deleting the last label must free it.
    EXPECT_NE(TKvBlinkingControlsList::SharedIfMade(), nullptr) << "a label is left";
    delete still;
    EXPECT_EQ(TKvBlinkingControlsList::SharedIfMade(), nullptr);
}

} // namespace
