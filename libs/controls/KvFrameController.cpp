/*
 * Shares one set of colour and frame settings among the controls attached to it. Each setter
 * stores its value and pushes it to every listed control unless HoldUpdates has deferred pushing;
 * ReleaseUpdates and Loaded then push every setting. A push either has a control that implements
 * IKvFrameControllerClient re-read the controller, or copies each setting the control accepts
 * through its published property of the same name. TKvFrameControllerLink, held by the control,
 * attaches and detaches it, and removal notifications on both sides clear the pointers to a
 * component that goes. Older property names are read into current settings, and
 * TakeFramedBorderSettings maps the settings onto a framed border's fields.
 */
#include "libs/controls/KvFrameController.h"

#include "libs/controls/KvOldPropReader.h"
#include "platform/classlib/core/Colors.h"
#include "platform/classlib/core/Filer.h"
#include "platform/classlib/core/FormReader.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The published property of each setting, by index.
constexpr std::array<std::string_view, fcpAll> SettingNames{
    "Color",           "FocusColor",  "DisabledColor", "ReadOnlyColor",    "ReadOnlyColorOnFocus", "ParentColor",
    "FlatButtonColor", "FlatButtons", "FrameColor",    "FrameHotColor",    "FrameHotTrack",        "FrameHotStyle",
    "FrameSides",      "FrameStyle",  "FrameVisible",  "FramingPreference"};

// ParentColor goes first: a Color pushed after it (only when the controller has a colour of its
// own) then rightly ends the control's use of its parent's colour.
constexpr std::array<TKvFrameControllerProperty, fcpAll> FullPushOrder{
    fcpParentColor,          fcpColor,         fcpDisabledColor,   fcpReadOnlyColor,
    fcpReadOnlyColorOnFocus, fcpFocusColor,    fcpFlatButtonColor, fcpFlatButtons,
    fcpFrameColor,           fcpFrameHotColor, fcpFrameHotTrack,   fcpFrameHotStyle,
    fcpFrameSides,           fcpFrameStyle,    fcpFrameVisible,    fcpFramingPreference};

void DescribeFrameController(TClassBuilder& c)
{
    using C = TKvFrameController;
    // About is never stored, Color's storing is decided by IsColorStored, and RegIniFile is
    // published as a component reference.
    c.String("About", &C::About, &C::SetAbout).Stored(false);
    c.Ordinal("Color", ColorTypeInfo(), &C::Color, &C::SetColor).Default(clWindow).StoredWhen(&C::IsColorStored);
    c.Boolean("ParentColor", &C::ParentColor, &C::SetParentColor).Default(false);
    c.Ordinal("FlatButtonColor", ColorTypeInfo(), &C::FlatButtonColor, &C::SetFlatButtonColor).Default(clBtnFace);
    c.Boolean("FlatButtons", &C::FlatButtons, &C::SetFlatButtons).Default(true);
    c.Ordinal("DisabledColor", ColorTypeInfo(), &C::DisabledColor, &C::SetDisabledColor).Default(clBtnFace);
    c.Ordinal("ReadOnlyColor", ColorTypeInfo(), &C::ReadOnlyColor, &C::SetReadOnlyColor).Default(clInfoBk);
    c.Boolean("ReadOnlyColorOnFocus", &C::ReadOnlyColorOnFocus, &C::SetReadOnlyColorOnFocus).Default(false);
    c.Ordinal("FocusColor", ColorTypeInfo(), &C::FocusColor, &C::SetFocusColor).Default(clWindow);
    c.Ordinal("FrameColor", ColorTypeInfo(), &C::FrameColor, &C::SetFrameColor).Default(clBtnShadow);
    c.Ordinal("FrameHotColor", ColorTypeInfo(), &C::FrameHotColor, &C::SetFrameHotColor).Default(clBtnShadow);
    c.Boolean("FrameHotTrack", &C::FrameHotTrack, &C::SetFrameHotTrack).Default(false);
    c.Enum("FrameHotStyle", FrameStyleTypeInfo(), &C::FrameHotStyle, &C::SetFrameHotStyle).Default(fsFlatBold);
    c.Set("FrameSides", SidesTypeInfo(), &C::FrameSides, &C::SetFrameSides).Default(AllSides);
    c.Enum("FrameStyle", FrameStyleTypeInfo(), &C::FrameStyle, &C::SetFrameStyle).Default(fsFlat);
    c.Boolean("FrameVisible", &C::FrameVisible, &C::SetFrameVisible).Default(false);
    c.Enum("FramingPreference", FramingPreferenceTypeInfo(), &C::FramingPreference, &C::SetFramingPreference)
        .Default(fpXPThemes);
    c.Object("RegIniFile", &C::RegIniFile, &C::SetRegIniFile);
}

} // namespace

const TTypeInfo& FrameControllerNotificationsTypeInfo()
{
    // The identifiers follow the same order as SettingNames.
    static const TTypeInfo member =
        EnumerationTypeInfo("TKvFrameControllerPropertyConnection",
                            {"fcpColor", "fcpFocusColor", "fcpDisabledColor", "fcpReadOnlyColor",
                             "fcpReadOnlyColorOnFocus", "fcpParentColor", "fcpFlatButtonColor", "fcpFlatButtons",
                             "fcpFrameColor", "fcpFrameHotColor", "fcpFrameHotTrack", "fcpFrameHotStyle",
                             "fcpFrameSides", "fcpFrameStyle", "fcpFrameVisible", "fcpFramingPreference"});
    // Both type infos are built once, on the first call.
    static const TTypeInfo info = SetTypeInfo("TKvFrameControllerNotifications", member);
    return info;
}

CLASSLIB_IMPLEMENT_CLASS(TKvFrameController, TComponent, ComponentCreator<TKvFrameController>, DescribeFrameController)

TKvFrameController::TKvFrameController(TComponent* owner) : TComponent(owner) {}

TKvFrameController::~TKvFrameController()
{
    // The controls let go of the controller through their FrameController property: components
    // of the same owner are not told of each other's end while that owner frees them.
    const std::vector<TControl*> controls = m_controls;
    for (TControl* control : controls) {
        const TPropInfo* prop = GetPropInfo(*control, "FrameController");
        // The control is checked again, because an earlier clearing may have detached it; only a
        // class-kind property with a setter is cleared.
        if (IsAttached(control) && prop && prop->Kind() == tkClass && prop->SetObject)
            SetObjectProp(*control, *prop, nullptr);
    }
}

void TKvFrameController::AttachControl(TControl* control)
{
    // A null or an already listed control is ignored; a new one gets every setting at once.
    if (!control || IsAttached(control))
        return;
    m_controls.push_back(control);
    PushSetting(*control, fcpAll);
}

void TKvFrameController::DetachControl(TControl* control) { std::erase(m_controls, control); }

bool TKvFrameController::IsAttached(const TControl* control) const
{
    return std::ranges::find(m_controls, control) != m_controls.end();
}

void TKvFrameController::HoldUpdates() { ++m_updateCount; }

void TKvFrameController::ReleaseUpdates()
{
    // Holds nest: after two holds, the first release leaves the count at 1 and returns, and the
    // second reaches 0 and pushes. A release without a hold drops the count below zero; it is
    // reset to zero and still pushes.
    if (--m_updateCount > 0)
        return;
    m_updateCount = 0;
    PushSettingToAll(fcpAll);
}

void TKvFrameController::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TKvFrameController*>(source);
    if (!other) {
        TComponent::Assign(source);
        return;
    }
    // Setters in an order whose side effects (Color moving FocusColor, hot tracking showing the
    // frame) are overwritten by the copies that follow.
    HoldUpdates();
    SetColor(other->Color());
    SetParentColor(other->ParentColor());
    SetFocusColor(other->FocusColor());
    SetFlatButtonColor(other->FlatButtonColor());
    SetFlatButtons(other->FlatButtons());
    SetDisabledColor(other->DisabledColor());
    SetReadOnlyColor(other->ReadOnlyColor());
    SetReadOnlyColorOnFocus(other->ReadOnlyColorOnFocus());
    SetFrameColor(other->FrameColor());
    SetFrameHotColor(other->FrameHotColor());
    SetFrameHotTrack(other->FrameHotTrack());
    SetFrameHotStyle(other->FrameHotStyle());
    SetFrameSides(other->FrameSides());
    SetFrameStyle(other->FrameStyle());
    SetFrameVisible(other->FrameVisible());
    SetFramingPreference(other->FramingPreference());
    ReleaseUpdates();
}

void TKvFrameController::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    // Readers for older property names map them onto current settings; FrameFlatStyle's value is
    // read past and dropped.
    filer.DefineProperty(
        "FrameFlat", [this](TReader& reader) { ReadFrameFlat(reader); }, {}, false);
    filer.DefineProperty(
        "FrameFocusStyle", [this](TReader& reader) { ReadFrameFocusStyle(reader); }, {}, false);
    filer.DefineProperty("FrameFlatStyle", &TKvOldPropReader::SkipEnumValue, {}, false);
}

void TKvFrameController::ReadFrameFlat(TReader& reader)
{
    const bool flat = reader.ReadBoolean();
    // A true FrameFlat turns on hot tracking, which also shows the frame, and sets both styles
    // straight into the fields without a push. Loaded pushes them afterwards.
    SetFrameHotTrack(flat);
    if (flat) {
        m_frameStyle = fsStatus;
        m_frameHotStyle = fsLowered;
    }
}

void TKvFrameController::ReadFrameFocusStyle(TReader& reader)
{
    // A name outside the controller's styles (fsFlatRounded, or none at all) is dropped.
    const int style = GetEnumValue(FrameStyleTypeInfo(), reader.ReadIdent());
    // GetEnumValue gives a negative value for a name it does not know.
    if (style >= 0)
        SetFrameHotStyle(static_cast<TFrameStyle>(style));
}

void TKvFrameController::Loaded()
{
    TComponent::Loaded();
    // Settings read while loading reach the controls in one push, after loading.
    PushSettingToAll(fcpAll);
}

void TKvFrameController::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    // The ini file reference is cleared when that component goes; FreeNotification in
    // SetRegIniFile asks for this.
    if (component == m_regIniFile)
        m_regIniFile = nullptr;
    // A control that goes without detaching must not stay listed.
    std::erase(m_controls, component);
}

TKvFrameControllerNotifications TKvFrameController::NotificationsOf(const TControl& control)
{
    const TPropInfo* prop = GetPropInfo(control, "FrameControllerNotifications");
    if (!prop || prop->Kind() != tkSet)
        return AllFrameControllerNotifications;
    // A control without a set-kind FrameControllerNotifications property accepts every setting.
    // Only the low 16 bits are taken, one for each setting.
    return TKvFrameControllerNotifications::FromBits(static_cast<std::uint64_t>(GetOrdProp(control, *prop)) & 0xFFFF);
}

void TKvFrameController::CopyByName(TControl& control, TKvFrameControllerProperty index) const
{
    // The setting's index picks the property name, so fcpFrameColor copies FrameColor. Sets are
    // copied by name; ordinals (colours, booleans, enumerations) are copied as integers.
    const std::string_view name = SettingNames[index];
    const TPropInfo* own = GetPropInfo(*this, name);
    const TPropInfo* target = GetPropInfo(control, name);
    // Passed over: what the control does not publish, cannot set, or holds as another kind.
    if (!target || !target->Writable() || target->Kind() != own->Kind())
        return;
    if (own->Kind() == tkSet)
        SetSetProp(control, name, GetSetProp(*this, name));
    else
        SetOrdProp(control, *target, GetOrdProp(*this, *own));
}

void TKvFrameController::PushSetting(TControl& control, TKvFrameControllerProperty index)
{
    // A client that implements the interface refreshes itself from the controller, whatever the
    // setting or its accepted notifications.
    const TKvFrameControllerNotifications accepted = NotificationsOf(control);
    if (IKvFrameControllerClient* client = nullptr; Supports(&control, client)) {
        client->FrameControllerChanged();
        return;
    }
    if (index != fcpAll) {
        if (accepted.Contains(index))
            CopyByName(control, index);
        return;
    }
    for (const TKvFrameControllerProperty each : FullPushOrder) {
        // While ParentColor is on, a full push leaves out Color, so the control keeps its parent's
        // colour.
        if (each == fcpColor && m_parentColor)
            continue;
        if (accepted.Contains(each))
            CopyByName(control, each);
    }
}

void TKvFrameController::PushSettingToAll(TKvFrameControllerProperty index)
{
    // While updates are held, nothing is pushed.
    if (m_updateCount > 0)
        return;
    // A push may make a control leave (or join); each control still listed is served once.
    const std::vector<TControl*> controls = m_controls;
    // Only controls still listed are pushed to.
    for (TControl* control : controls)
        if (IsAttached(control))
            PushSetting(*control, index);
}

// ---- Setters -------------------------------------------------------------------------------------

void TKvFrameController::SetColor(TColor color)
{
    if (color == m_color)
        return;
    // FocusColor follows Color while the two are equal: with both clWindow, SetColor(clYellow)
    // makes both clYellow. A FocusColor set apart keeps its value.
    if (m_focusColor == m_color)
        m_focusColor = color;
    m_color = color;
    // Setting a colour ends the use of the parent's colour, though only fcpColor is pushed.
    m_parentColor = false;
    PushSettingToAll(fcpColor);
}

void TKvFrameController::SetParentColor(bool parentColor)
{
    if (parentColor == m_parentColor)
        return;
    m_parentColor = parentColor;
    PushSettingToAll(fcpParentColor);
    // Turning ParentColor off pushes the controller's own Color again.
    if (!parentColor)
        PushSettingToAll(fcpColor);
}

void TKvFrameController::SetFrameHotTrack(bool hotTrack)
{
    if (hotTrack == m_frameHotTrack)
        return;
    m_frameHotTrack = hotTrack;
    // Hot tracking also shows the frame. Outside loading it resets the sides to all; while
    // loading, the streamed FrameSides stays.
    if (hotTrack) {
        SetFrameVisible(true);
        if (!IsLoading())
            m_frameSides = AllSides;
    }
    PushSettingToAll(fcpFrameHotTrack);
}

void TKvFrameController::SetRegIniFile(TKvRegIniFile* regIniFile)
{
    if (regIniFile == m_regIniFile)
        return;
    m_regIniFile = regIniFile;
    // This asks for the removal notification that clears m_regIniFile.
    if (regIniFile)
        regIniFile->FreeNotification(this);
}

void TKvFrameController::SetFlatButtonColor(TColor value) { Change(m_flatButtonColor, value, fcpFlatButtonColor); }
void TKvFrameController::SetFlatButtons(bool value) { Change(m_flatButtons, value, fcpFlatButtons); }
void TKvFrameController::SetDisabledColor(TColor value) { Change(m_disabledColor, value, fcpDisabledColor); }
void TKvFrameController::SetReadOnlyColor(TColor value) { Change(m_readOnlyColor, value, fcpReadOnlyColor); }
void TKvFrameController::SetReadOnlyColorOnFocus(bool value)
{
    Change(m_readOnlyColorOnFocus, value, fcpReadOnlyColorOnFocus);
}
void TKvFrameController::SetFocusColor(TColor value) { Change(m_focusColor, value, fcpFocusColor); }
void TKvFrameController::SetFrameColor(TColor value) { Change(m_frameColor, value, fcpFrameColor); }
void TKvFrameController::SetFrameHotColor(TColor value) { Change(m_frameHotColor, value, fcpFrameHotColor); }
void TKvFrameController::SetFrameHotStyle(TFrameStyle value) { Change(m_frameHotStyle, value, fcpFrameHotStyle); }
void TKvFrameController::SetFrameSides(TSides value) { Change(m_frameSides, value, fcpFrameSides); }
void TKvFrameController::SetFrameStyle(TFrameStyle value) { Change(m_frameStyle, value, fcpFrameStyle); }
void TKvFrameController::SetFrameVisible(bool value) { Change(m_frameVisible, value, fcpFrameVisible); }
void TKvFrameController::SetFramingPreference(TFramingPreference value)
{
    Change(m_framingPreference, value, fcpFramingPreference);
}

// ---- The control's side ------------------------------------------------------------------------

TKvFrameControllerLink::~TKvFrameControllerLink()
{
    // The controller is told before the control goes, so that its list holds no pointer to the
    // control.
    if (m_controller)
        m_controller->DetachControl(&m_control);
}

void TKvFrameControllerLink::Set(TKvFrameController* controller)
{
    if (controller == m_controller)
        return;
    // Leaving the old controller first means a control is never listed by two controllers through
    // one link.
    if (m_controller)
        m_controller->DetachControl(&m_control);
    // Stored before joining: the push that joining makes reads the controller through the control.
    m_controller = controller;
    if (controller) {
        controller->AttachControl(&m_control);
        // This lets the control hear of the controller's removal; given that removal, Notification
        // below clears the pointer.
        controller->FreeNotification(&m_control);
    }
}

void TKvFrameControllerLink::Notification(const TComponent* component, TOperation operation)
{
    if (operation == opRemove && component == m_controller)
        m_controller = nullptr;
}

bool TakeFramedBorderSettings(TControl& control, const TKvFrameController& controller,
                              TKvFrameControllerNotifications accepted, const TKvFramedBorderFields& fields)
{
    // With the frame hidden, nothing is taken and false is returned.
    if (!controller.FrameVisible())
        return false;
    if (accepted.Contains(fcpFrameStyle))
        fields.BorderOuter = controller.FrameStyle();
    if (accepted.Contains(fcpFrameSides))
        fields.BorderSides = controller.FrameSides();
    if (accepted.Contains(fcpFrameColor)) {
        fields.FlatColor = controller.FrameColor();
        fields.FlatColorAdjustment = 0;
    }
    // Color is applied before ParentColor, and the edge colours are worked out afterwards from
    // control.Color(), so they follow the colour the control ends up with.
    if (accepted.Contains(fcpColor))
        control.SetColor(controller.Color());
    if (accepted.Contains(fcpParentColor))
        control.SetParentColor(controller.ParentColor());
    if (accepted.Contains(fcpColor)) {
        fields.BorderHighlight = LightenLuminance(control.Color(), 100);
        fields.BorderShadow = DarkenLuminance(control.Color(), 50);
    }
    return true;
}

void RegisterFrameControllerClasses()
{
    // This registers both classes by class, so that streamed forms can create them.
    RegisterClasses({TKvFrameController::StaticClass(), TKvRegIniFile::StaticClass()});
}
