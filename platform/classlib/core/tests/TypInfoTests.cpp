/*
 * Tests run-time property access by name on TTestControl, TTestForm and the font a control holds.
 * Free functions keyed by property name read and write ordinal, enumeration, set, string, float,
 * object and method properties. The tests also check the errors raised for unknown properties,
 * wrong kinds and bad values. Further tests cover binding, calling and comparing TEvent handlers,
 * and converting TColor values to and from names, hex text and decimal text.
 */
#include "FormTestClasses.h"

#include "platform/classlib/core/TypInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(TypInfoTest, OrdinalKindsByName)
{
    TTestControl control(nullptr);
    // Property names match in any case: "width" and "Width" reach the same property.
    SetOrdProp(control, "width", 120);
    EXPECT_EQ(control.Width(), 120);
    EXPECT_EQ(GetOrdProp(control, "Width"), 120);

    // Enumeration names are also accepted in any case, while GetEnumProp returns the declared
    // spelling.
    SetEnumProp(control, "Align", "TALEFT");
    EXPECT_EQ(control.Align(), taLeft);
    EXPECT_EQ(GetEnumProp(control, "Align"), "taLeft");
    // Visible takes the text False through SetEnumProp, so it is written as an enumeration too.
    SetEnumProp(control, "Visible", "False");
    EXPECT_FALSE(control.Visible());
    // An unknown element name raises a conversion error, and an ordinal write of 3 to Align is
    // refused with a property error.
    EXPECT_THROW(SetEnumProp(control, "Align", "taMiddle"), EPropertyConvertError);
    EXPECT_THROW(SetOrdProp(control, "Align", 3), EPropertyError);

    SetOrdProp(control, "Color", clRed);
    EXPECT_EQ(control.Color(), clRed);
    SetOrdProp(control, "Letter", 'z');
    EXPECT_EQ(control.Letter(), 'z');
    // 300 does not fit a char property, so the write raises.
    EXPECT_THROW(SetOrdProp(control, "Letter", 300), EPropertyError);
}

TEST(TypInfoTest, SetsByTextThroughANestedObject)
{
    TTestControl control(nullptr);
    // GetObjectProp returns the control's own Font, so changes made through it show on the
    // control.
    TObject* font = GetObjectProp(control, "Font");
    ASSERT_EQ(font, control.Font());
    SetSetProp(*font, "Style", "[tsBold, tsUnderline]");
    EXPECT_TRUE(control.Font()->Style().Contains(tsBold));
    EXPECT_FALSE(control.Font()->Style().Contains(tsItalic));
    // The text form has no spaces between names, and passing false leaves out the brackets.
    EXPECT_EQ(GetSetProp(*font, "Style"), "[tsBold,tsUnderline]");
    EXPECT_EQ(GetSetProp(*font, "Style", false), "tsBold,tsUnderline");
    // Empty text clears the set; an unknown element raises a conversion error.
    SetSetProp(*font, "Style", "");
    EXPECT_TRUE(control.Font()->Style().Empty());
    EXPECT_THROW(SetSetProp(*font, "Style", "[tsBold, tsStrike]"), EPropertyConvertError);
}

TEST(TypInfoTest, StringFloatObjectAndMethodKinds)
{
    TTestForm form(nullptr);
    auto* other = new TTestControl(&form);
    SetStrProp(form, "Caption", "Hello");
    EXPECT_EQ(GetStrProp(form, "caption"), "Hello");
    SetFloatProp(form, "Ratio", 2.5);
    EXPECT_DOUBLE_EQ(GetFloatProp(form, "Ratio"), 2.5);
    SetObjectProp(form, "Buddy", other);
    EXPECT_EQ(form.Buddy(), other);
    // The form's Font is refused for Buddy, while a TTestControl is accepted.
    EXPECT_THROW(SetObjectProp(form, "Buddy", form.Font()), EPropertyError);

    // MethodAddress finds the form's handler by name. Bound with the form as its object, a Click
    // records the sender's name in form.Clicks.
    SetMethodProp(*other, "OnClick", TMethod{&form, MethodAddress(form.ClassType(), "ButtonClick")});
    other->SetName("Other");
    other->Click();
    EXPECT_EQ(form.Clicks, (std::vector<std::string>{"Other"}));
    EXPECT_EQ(GetMethodProp(*other, "OnClick"), TMethod(TNotifyEvent(&form, &TTestForm::ButtonClick).Method()));
    // A handler of another shape cannot be bound to a notify event.
    EXPECT_THROW(SetMethodProp(*other, "OnClick", TMethod{&form, MethodAddress(form.ClassType(), "KeyHandler")}),
                 EPropertyError);
}

TEST(TypInfoTest, MissingPropertiesAndWrongKinds)
{
    TTestControl control(nullptr);
    EXPECT_EQ(GetPropInfo(control, "Nope"), nullptr);
    EXPECT_FALSE(IsPublishedProp(control, "Weights"));
    // IsPublishedProp ignores case as well: "tag" finds Tag.
    EXPECT_TRUE(IsPublishedProp(control, "tag"));
    EXPECT_TRUE(PropIsType(control, "Font", tkClass));
    EXPECT_EQ(PropType(control, "OnClick"), tkMethod);
    try {
        static_cast<void>(GetOrdProp(control, "Nope"));
        FAIL();
    } catch (const EPropertyError& error) {
        // The message names the missing property.
        EXPECT_EQ(error.Message(), "Property Nope does not exist");
    }
    EXPECT_THROW(static_cast<void>(GetOrdProp(control, "Caption")), EPropertyError);
    EXPECT_THROW(SetStrProp(control, "Width", "1"), EPropertyError);
}

TEST(TypInfoTest, PropertyListPutsAncestorsFirst)
{
    // Properties of ancestor classes come first, so Name and Tag come before Left.
    const auto list = GetPropList(TTestForm::StaticClass());
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0]->Name, "Name");
    EXPECT_EQ(list[1]->Name, "Tag");
    EXPECT_EQ(list[2]->Name, "Left");
}

TEST(EventsTest, BoundMethodsCompareByObjectAndMethod)
{
    TTestForm form(nullptr);
    TTestForm other(nullptr);
    const TNotifyEvent a(&form, &TTestForm::ButtonClick);
    EXPECT_EQ(a, TNotifyEvent(&form, &TTestForm::ButtonClick));
    EXPECT_FALSE(a == TNotifyEvent(&other, &TTestForm::ButtonClick));
    EXPECT_FALSE(a == TNotifyEvent(&form, &TTestForm::TimerFired));
    // An empty event equals only another empty event, and calling it does nothing.
    EXPECT_FALSE(a == TNotifyEvent());
    EXPECT_EQ(TNotifyEvent(), TNotifyEvent());

    TNotifyEvent empty;
    EXPECT_FALSE(empty.Assigned());
    empty(&form); // calling an empty event does nothing

    int calls = 0;
    const auto lambda = TNotifyEvent::FromFunction([&](TObject*) { ++calls; });
    const TNotifyEvent copy = lambda;
    copy(nullptr);
    EXPECT_EQ(calls, 1);
    // A copy of a FromFunction event compares equal to the event it was copied from.
    EXPECT_EQ(copy, lambda);

    TEvent<TObject*, int&> key(&form, &TTestForm::KeyHandler);
    int value = 13;
    key(&form, value);
    // KeyHandler receives the int by reference and sets it to zero.
    EXPECT_EQ(value, 0);
}

// A handler that frees the object holding its event still has what it captured until it returns.
TEST(EventsTest, AHandlerOutlivesTheEventItFreed)
{
    struct THolder {
        TNotifyEvent OnFire;
    };
    auto* holder = new THolder;
    std::string seen;
    const std::string name = "kept";
    holder->OnFire = TNotifyEvent::FromFunction([holder, name, &seen](TObject*) {
        // The holder, and with it the event being called, is deleted from inside the call. seen
        // still gets the captured name afterwards.
        delete holder;
        seen = name;
    });
    holder->OnFire(nullptr);
    EXPECT_EQ(seen, "kept");
}

TEST(ColorsTest, NamesAndNumbers)
{
    struct Case {
        TColor color;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {{clBtnFace, "clBtnFace"}, {clRed, "clRed"}, {clNone, "clNone"},
                          {clMenuBar, "clMenuBar"}, {0x123456, "$00123456"}};
    // clang-format on
    for (const Case& c : cases) {
        // Named colors map to their names and other values to "$" and eight hex digits; each text
        // converts back to the same color.
        EXPECT_EQ(ColorToString(c.color), c.text);
        EXPECT_EQ(StringToColor(c.text), c.color);
    }
    EXPECT_EQ(static_cast<std::uint32_t>(clBtnFace), 0x8000000Fu);
    EXPECT_EQ(StringToColor("CLWINDOW"), clWindow);
    // Plain decimal text is accepted too: 255 equals clRed.
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_THROW(static_cast<void>(StringToColor("clMauve")), EConvertError);
}

} // namespace
