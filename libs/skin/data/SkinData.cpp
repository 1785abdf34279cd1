/*
 * Implements the component that holds a packed skin, registers its streamed properties, and turns
 * the package into elements through TSkinReader and TQuickIni. Form reading first stores the
 * properties (SetActive only records the flag while reading) and the "SkinStream" bytes, and
 * reading those bytes loads the skin. Loaded then registers with the skin manager and, according
 * to the form type, starts skinning. At run time, SetSkinFile and LoadSkinFromStream swap in a new
 * package, keep the old one if the new one fails, and tell the manager. m_pending stays set until
 * a package loads and is what keeps a main form from being activated.
 */
#include "libs/skin/data/SkinData.h"

#include "libs/skin/SkinManage.h"
#include "libs/skin/controls/SkinControl.h"
#include "libs/skin/data/QuickIni.h"
#include "libs/skin/data/SkinReader.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "platform/classlib/core/Filer.h"
#include "platform/classlib/core/Resources.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsPicture.h"

#include <filesystem>

namespace {

// Each type description is built once, as a function-local static, on its first use; the set
// descriptions below reuse these enumerations.
const TTypeInfo& SkinControlTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo(
        "TSkinControlType",
        {"xcMainMenu", "xcPopupMenu",   "xcMenuItem",   "xcToolbar",   "xcControlbar", "xcCombo",
         "xcCheckBox", "xcRadioButton", "xcProgress",   "xcScrollbar", "xcEdit",       "xcButton",
         "xcBitBtn",   "xcSpeedButton", "xcSpin",       "xcPanel",     "xcGroupBox",   "xcStatusBar",
         "xcTab",      "xcTrackBar",    "xcSystemMenu", "xcFastReport"});
    return info;
}

const TTypeInfo& SkinControlTypesInfo()
{
    static const TTypeInfo info = SetTypeInfo("TSkinControlTypes", SkinControlTypeInfo());
    return info;
}

const TTypeInfo& SkinOptionTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo(
        "TSkinOption", {"xoMDIScrollbar", "xoMenuMerge", "xoTransparent", "xoPreview", "xoParentBackGround",
                        "xoNoFocusRect", "xoToolbarBK", "xoMDIChildBorder", "xoMenuBG", "xoFormScrollbar"});
    return info;
}

const TTypeInfo& SkinOptionsInfo()
{
    static const TTypeInfo info = SetTypeInfo("TSkinOptions", SkinOptionTypeInfo());
    return info;
}

const TTypeInfo& SkinFormTypeInfo()
{
    static const TTypeInfo info =
        EnumerationTypeInfo("TSkinFormType", {"sfMainform", "sfOnlyThisForm", "sfDialog", "sfDLL"});
    return info;
}

// The first argument of each call is the property name used in form data, bound to the getter and
// setter it reads and writes.
void DescribeSkinData(TClassBuilder& c)
{
    c.Boolean("Active", &TSkinData::Active, &TSkinData::SetActive);
    c.Integer("DisableTag", &TSkinData::DisableTag, &TSkinData::SetDisableTag);
    c.Set("SkinControls", SkinControlTypesInfo(), &TSkinData::SkinControls, &TSkinData::SetSkinControls);
    c.Set("Options", SkinOptionsInfo(), &TSkinData::Options, &TSkinData::SetOptions);
    c.Object("Skin3rd", &TSkinData::Skin3rd, &TSkinData::SetSkin3rd);
    c.String("SkinFile", &TSkinData::SkinFile, &TSkinData::SetSkinFile);
    c.String("SkinStore", &TSkinData::SkinStore, &TSkinData::SetSkinStore);
    c.Enum("SkinFormtype", SkinFormTypeInfo(), &TSkinData::SkinFormtype, &TSkinData::SetSkinFormtype);
    c.String("Version", &TSkinData::Version, &TSkinData::SetVersion);
    c.Boolean("MenuUpdate", &TSkinData::MenuUpdate, &TSkinData::SetMenuUpdate);
    c.Boolean("MenuMerge", &TSkinData::MenuMerge, &TSkinData::SetMenuMerge);
    c.Event("OnFormSkin", &TSkinData::OnFormSkin, &TSkinData::SetOnFormSkin);
    c.Event("OnSkinChanged", &TSkinData::OnSkinChanged, &TSkinData::SetOnSkinChanged);
    c.Event("OnSkinControl", &TSkinData::OnSkinControl, &TSkinData::SetOnSkinControl);
    c.Event("OnBeforeSkinForm", &TSkinData::OnBeforeSkinForm, &TSkinData::SetOnBeforeSkinForm);
    c.Event("OnAfterSkinForm", &TSkinData::OnAfterSkinForm, &TSkinData::SetOnAfterSkinForm);
}

// Compares character by character without regard to case; an empty prefix always matches, and text
// shorter than the prefix never does, e.g. "TfrView" matches "Tfr" but "Tf" does not.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TSkinData, TComponent, ComponentCreator<TSkinData>, DescribeSkinData)

const std::vector<std::string>& DefaultSkin3rd()
{
    // clang-format off
    static const std::vector<std::string> lines = {
    "TCategoryButtons=scrollbar", "TPngBitBtn=pngbitbtn", "TVirtualStringTree=scrollbar",
    "TVirtualDrawTree=scrollbar", "TTBXDockablePanel=Panel", "TAdvPanelGroup=scrollbar",
    "TComboboxex=combobox", "TRxSpeedButton=speedbutton", "THTMLViewer=scrollbar", "TDBCtrlGrid=scrollbar",
    "TfrSpeedButton=speedbutton", "TfrTBButton=speedbutton", "TControlBar=Panel", "TTBDock=Panel",
    "TTBToolbar=Panel", "TImageEnMView=scrollbar", "TImageEnView=scrollbar", "TAdvMemo=scrollbar",
    "TDBAdvMemo=scrollbar", "TcxDBLookupComboBox=combobox", "TcxDBComboBox=combobox",
    "TcxDBDateEdit=combobox", "TcxDBImageComboBox=combobox", "TcxDBCalcEdit=combobox",
    "TcxDBBlobEdit=combobox", "TcxDBPopupEdit=combobox", "TcxDBFontNameComboBox=combobox",
    "TcxDBShellComboBox=combobox", "TRxLookupEdit=combobox", "TRxDBLookupCombo=combobox", "TKvGroup=panel",
    "TKvButton=button", "TKvBitbtn=bitbtn", "TKvMenuButton=menubtn", "TKvCheckGroup=CheckGroup",
    "TKvRadioGroup=Radiogroup", "TKvButtonEdit=Edit", "TKvDBRadioGroup=Radiogroup",
    "TKvDBRadioButton=Radiobutton", "TKvDateTimeEdit=combobox", "TKvColorEdit=combobox",
    "TKvDateTimePicker=combobox", "TKvDBDateTimeEdit=combobox", "TKvDbColorEdit=combobox",
    "TKvDBDateTimePicker=combobox", "TLMDButton=bitbtn", "TLMDGroupBox=Groupbox", "TDBCheckboxGx=Checkbox",
    "TDBCheckboxGx=Checkbox", "TLMDCHECKBOX=Checkbox", "TLMDDBCHECKBOX=Checkbox",
    "TLMDRadiobutton=Radiobutton", "TLMDCalculator=panel", "TLMDGROUPBOX=Panel", "TLMDSIMPLEPANEL=Panel",
    "TLMDDBCalendar=Panel", "TLMDButtonPanel=Panel", "TLMDLMDCalculator=Panel", "TLMDHeaderPanel=Panel",
    "TLMDTechnicalLine=Panel", "TLMDLMDClock=Panel", "TLMDTrackbar=panel", "TLMDListCombobox=combobox",
    "TLMDCheckListCombobox=combobox", "TLMDHeaderListCombobox=combobox", "TLMDImageCombobox=combobox",
    "TLMDColorCombobox=combobox", "TLMDFontCombobox=combobox", "TLMDFontSizeCombobox=combobox",
    "TLMDFontSizeCombobox=combobox", "TLMDPrinterCombobox=combobox", "TLMDDriveCombobox=combobox",
    "TLMDCalculatorComboBox=combobox", "TLMDTrackBarComboBox=combobox", "TLMDCalendarComboBox=combobox",
    "TLMDTreeComboBox=combobox", "TLMDRADIOGROUP=radiogroup", "TLMDCheckGroup=CheckGroup",
    "TLMDDBRADIOGROUP=radiogroup", "TLMDDBCheckGroup=CheckGroup", "TLMDCalculatorEdit=edit", "TLMDEDIT=Edit",
    "TLMDMASKEDIT=Edit", "TLMDBROWSEEDIT=Edit", "TLMDEXTSPINEDIT=Edit", "TLMDCALENDAREDIT=Edit",
    "TLMDFILEOPENEDIT=Edit", "TLMDFILESAVEEDIT=Edit", "TLMDCOLOREDIT=Edit", "TLMDDBEDIT=Edit",
    "TLMDDBMASKEDIT=Edit", "TLMDDBEXTSPINEDIT=Edit", "TLMDDBSPINEDIT=Edit", "TLMDDBEDITDBLookup=Edit",
    "TLMDEDITDBLookup=Edit", "TDBLookupCombobox=Combobox", "TWWDBCombobox=Combobox",
    "TWWDBLookupCombo=Combobox", "TWWDBCombobox=Combobox", "TWWKeyCombo=Combobox",
    "TWWTempKeyCombo=combobox", "TWWDBDateTimePicker=Combobox", "TWWRADIOGROUP=radiogroup", "TWWDBEDIT=Edit",
    "TcxButton=bitbtn", "TcxDBRadioGroup=radiogroup", "TcxRadioGroup=radiogroup", "TcxGroupbox=groupbox",
    "TOVCPICTUREFIELD=Edit", "TOVCDBPICTUREFIELD=Edit", "TOVCSLIDEREDIT=Edit", "TOVCDBSLIDEREDIT=Edit",
    "TOVCSIMPLEFIELD=Edit", "TOVCDBSIMPLEFIELD=Edit", "TO32DBFLEXEDIT=Edit", "TOVCNUMERICFIELD=Edit",
    "TOVCDBNUMERICFIELD=Edit", "trmtoolbarsize=Panel", "trmtoolbar=panel", "trmtoolbaredit=panel",
    "trmtoolbarborder=panel", "trmtoolbaralign=panel", "trmtoolbarstandard=panel",
    "trmtoolbaraddintools=panel",
    };
    // clang-format on
    return lines;
}

// The version message goes to ShowMessage until SetOnVersionMessage replaces it.
TSkinData::TSkinData(TComponent* owner)
    : TComponent(owner), m_skin3rd(std::make_unique<TStringList>()), m_elements(std::make_unique<TSkinElements>()),
      m_appIcon(std::make_unique<TBitmap>()), m_onVersionMessage([](const std::string& text) { ShowMessage(text); })
{
    m_appIcon->SetPixelFormat(pf24bit);
    // Every new component starts with the whole DefaultSkin3rd list; SetSkin3rd later replaces the
    // content rather than the list object.
    for (const std::string& line : DefaultSkin3rd())
        (void)m_skin3rd->Add(line);
}

// The list is created on the first call and kept even if the bitmap cannot be loaded, so the
// resource is tried only once and later calls get the same, possibly empty, list.
TImageList* TSkinData::MenuImages()
{
    if (m_menuImages)
        return m_menuImages.get();
    m_menuImages = std::make_unique<TImageList>(nullptr, 16, 16);
    TBitmap glyphs;
    try {
        glyphs.LoadFromResourceName(nullptr, "LUMORAMENU");
    } catch (const EResNotFound&) {
        return m_menuImages.get();
    } catch (const EInvalidGraphic&) {
        return m_menuImages.get();
    }
    (void)m_menuImages->AddMasked(&glyphs, clWhite);
    return m_menuImages.get();
}

// Unregisters only when a manager exists; no manager is created here.
TSkinData::~TSkinData()
{
    if (TSkinManage* manager = SkinManager())
        manager->Unregister(this);
}

// A null list is ignored, and the caller keeps its own list, because only its content is assigned.
void TSkinData::SetSkin3rd(TStringList* list)
{
    if (list)
        m_skin3rd->Assign(list);
}

void TSkinData::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "SkinStream", [this](TStream& stream) { ReadSkinStream(stream); },
        [this](TStream& stream) { WriteSkinStream(stream); }, true);
}

void TSkinData::ReadSkinStream(TStream& stream)
{
    // Reads from the start of the stream whatever its position; a short count field or a count of
    // 0 or less leaves the held package as it was.
    stream.SetPosition(0);
    std::int32_t count = 0;
    if (stream.Read(&count, sizeof count) != sizeof count || count <= 0)
        return;
    const std::int64_t available = stream.Size() - stream.Position();
    m_packed.Clear();
    // The copy is clamped to what the stream holds, e.g. a count of 5000 with 3000 bytes left
    // copies 3000.
    m_packed.CopyFrom(stream, std::min<std::int64_t>(count, available));
    // At design time the package is only held, so it can be streamed back out.
    if (!Designing())
        (void)LoadSkin();
}

void TSkinData::WriteSkinStream(TStream& stream)
{
    // The count is written even when it is 0, which the reader treats as "keep what is held".
    const auto count = static_cast<std::int32_t>(m_packed.Size());
    stream.WriteBuffer(&count, sizeof count);
    if (count <= 0)
        return;
    // The held stream's position is put back afterwards, so writing the form does not disturb
    // later reads of it.
    const std::int64_t position = m_packed.Position();
    m_packed.SetPosition(0);
    stream.CopyFrom(m_packed, count);
    m_packed.SetPosition(position);
}

// Leaves m_pending set on every failure path; only a package that reads sets it to false at the
// end.
bool TSkinData::LoadSkin()
{
    if (Designing())
        return false;
    TSkinReader package;
    package.SetOnVersionMessage(m_onVersionMessage);
    m_packed.SetPosition(0);
    // A package that does not read leaves the elements as they were: windows wearing the skin
    // go on wearing it whole.
    if (!package.LoadFromStream(m_packed))
        return false;
    TMemoryStream iniText;
    std::string iniName;
    (void)package.FindEntry(".ini", iniText, iniName);
    TQuickIni ini;
    ini.LoadFromStream(&iniText);
    // The caption buttons name the elements about to be replaced.
    if (TSkinManage* manager = SkinManager())
        manager->DropCaptionButtons(this);
    m_elements->ReadSkin(ini, package);
    // Cleared only after the elements have been read.
    m_pending = false;
    return true;
}

bool TSkinData::LoadSkinFromStream(TStream& packed)
{
    // Keeps a copy of the current package so that it can be restored if the new one does not load.
    TMemoryStream worn;
    m_packed.SetPosition(0);
    worn.CopyFrom(m_packed, m_packed.Size());
    m_packed.Clear();
    packed.SetPosition(0);
    // Copies the whole of `packed` from its start, whatever its position was.
    m_packed.CopyFrom(packed, packed.Size());
    if (!LoadSkin()) {
        // The package of the skin still worn is the one kept (and streamed with the form).
        m_packed.Clear();
        worn.SetPosition(0);
        m_packed.CopyFrom(worn, worn.Size());
        return false;
    }
    // Reached only after a successful load; a failed one sends no notice and leaves the old skin
    // in place.
    SkinChangedNotice();
    return true;
}

void TSkinData::SetSkinFile(const std::string& fileName)
{
    // The name is stored even when no file is read.
    m_skinFile = fileName;
    if (Designing()) {
        // At design time, naming a file empties the held package, so the form then streams a count
        // of 0.
        if (!fileName.empty())
            m_packed.Clear();
        return;
    }
    std::error_code error;
    // The error_code overload keeps a bad path from throwing; a missing or non-regular file is
    // skipped silently.
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName, error))
        return;
    TFileStream file(fileName, fmOpenRead);
    (void)LoadSkinFromStream(file);
}

void TSkinData::SkinChangedNotice()
{
    // During design or form reading nothing is sent, because Loaded registers with the manager
    // afterwards.
    if (Designing() || Reading())
        return;
    // Without a manager, Loaded runs now; at run time it creates the manager and registers this
    // component, so the dereference below has a manager to use.
    if (!SkinManager())
        Loaded();
    TSkinManage& manager = *SkinManager();
    manager.SetCurrentSkinData(this);
    manager.DropCaptionButtons(this);
    // The skin-changed action is scheduled only when exactly one component has started the
    // manager.
    if (manager.StartCount() == 1)
        manager.ScheduleAction(TSkinManage::ActionSkinChanged, TSkinManage::ActionDelay);
}

void TSkinData::Loaded()
{
    TComponent::Loaded();
    if (Designing())
        return;
    TSkinManage& manager = EnsureSkinManager();
    manager.Register(this);
    // Types other than sfMainform switch the manager on, add one to its start count, and skin only
    // the owner's window, and only if that window already has a handle.
    if (m_formType != sfMainform) {
        manager.SetOn(true);
        manager.SetStartCount(manager.StartCount() + 1);
        if (m_active)
            if (auto* form = dynamic_cast<TWinControl*>(Owner()); form && form->HandleAllocated())
                (void)manager.SkinWindow(form->Handle());
        return;
    }
    // Only a main form installs the hook; an active but still pending skin is switched off instead
    // of being scheduled.
    manager.InstallHook();
    if (m_active) {
        if (m_pending)
            m_active = false;
        else
            manager.ScheduleAction(TSkinManage::ActionSkinAll, TSkinManage::ActionDelay);
    }
    // Main-menu skinning and menu-item skinning are exclusive: with xcMainMenu, xcMenuItem is
    // removed, and without it, xcSystemMenu is removed.
    if (m_skinControls.Contains(xcMainMenu))
        m_skinControls.Exclude(xcMenuItem);
    else
        m_skinControls.Exclude(xcSystemMenu);
    TakeApplicationIcon();
}

void TSkinData::TakeApplicationIcon()
{
    if (!Application)
        return;
    if (const HICON icon = WindowSmallIcon(Application->Handle()))
        PaintSmallIcon(*m_appIcon, icon);
}

void TSkinData::SetActive(bool active)
{
    // Setting the same value does nothing, so no action is scheduled twice.
    if (active == m_active)
        return;
    // While designing or reading, only the flag is stored; Loaded acts on it afterwards.
    if (Designing() || Reading()) {
        m_active = active;
        return;
    }
    switch (m_formType) {
    case sfMainform: {
        // A main form cannot be switched on while the skin is pending: the call returns and
        // m_active stays false.
        if (active && m_pending)
            return;
        m_active = active;
        TSkinManage& manager = EnsureSkinManager();
        manager.SetCurrentSkinData(this);
        manager.ScheduleAction(active ? TSkinManage::ActionSkinAll : TSkinManage::ActionUnskinAll,
                               TSkinManage::ActionDelay);
        // Switching on resets the start count to 1, which lets SkinChangedNotice schedule its
        // action.
        if (active)
            manager.SetStartCount(1);
        break;
    }
    case sfOnlyThisForm: {
        // Unlike sfMainform, the flag and the manager's current skin data change even while
        // pending; only the scheduling is held back.
        m_active = active;
        TSkinManage& manager = EnsureSkinManager();
        manager.SetCurrentSkinData(this);
        if (active && m_pending)
            return;
        manager.ScheduleAction(active ? TSkinManage::ActionSkinAll : TSkinManage::ActionUnskinAll,
                               TSkinManage::ActionDelay);
        break;
    }
    // Dialog and DLL types only record the flag; Loaded does their skinning.
    case sfDialog:
    case sfDLL:
        m_active = active;
        break;
    }
}

void TSkinData::FormSkinDecision(HWND, const std::string& className, bool& doSkin)
{
    // A handler replaces the built-in rules entirely, including the ones below.
    if (m_onFormSkin) {
        m_onFormSkin(this, className, doSkin);
        return;
    }
    // "SysMonthCal32" windows are always refused; with xcFastReport set, any class beginning "Tfr"
    // in any case is refused too.
    if (className == "SysMonthCal32" || (m_skinControls.Contains(xcFastReport) && StartsWithNoCase(className, "Tfr")))
        doSkin = false;
}

void TSkinData::NotifySkinChanged()
{
    if (m_onSkinChanged)
        m_onSkinChanged(this);
}

// A null window gives null without a lookup.
TControl* TSkinData::ControlOfWindow(HWND window) { return window ? TWinControl::FindControl(window) : nullptr; }
