/*
 * Keeps two registries. One maps a target class to an interceptor factory. Registering a factory
 * replaces any earlier one for that class, and the entries for forms, grid columns and column
 * collections are added while static objects are initialised. The form interceptor starts from the
 * form's current placement, records stored values through its setters and applies them on Readed,
 * scaled to the screen's pixels per inch. The other registry owns the data set feature objects. It
 * refuses a second object for the same class and is searched along a data set's class chain.
 */
#include "libs/grid/tools/PropFilerGx.h"

#include "libs/grid/core/DBGridGxLayoutStorage.h"
#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// One registry entry: a target class and the factory that makes its interceptor.
struct THook {
    TClass Target;
    TStoragePropertyInterceptorClass Interceptor;
};

// A function-local static, so the registry exists before the HooksRegistered initialiser uses it,
// whatever order static objects in different files are initialised in.
std::vector<THook>& Hooks()
{
    static std::vector<THook> hooks;
    return hooks;
}

// Owns every registered feature object; only UnregisterAllDatasetFeaturesGx empties it.
std::vector<std::unique_ptr<TDatasetFeaturesGx>>& Features()
{
    static std::vector<std::unique_ptr<TDatasetFeaturesGx>> features;
    return features;
}

// Multiplies in 64 bits so value times numerator cannot overflow int, then rounds half away from
// zero. Example: 101 from 96 to 120 dpi is 12120 / 96 = 126.25, giving 126. The caller ensures the
// denominator is positive.
int MulDivRounded(int value, int numerator, int denominator)
{
    return static_cast<int>(
        std::llround(static_cast<double>(static_cast<std::int64_t>(value) * numerator) / denominator));
}

// The properties a form's stored settings are read into. Each setter only records its value, and
// nothing reaches the form until Readed.
void DescribeFormInterceptor(TClassBuilder& c)
{
    c.Object("ActiveControl", &TFormStoragePropertyInterceptor::ActiveControl,
             &TFormStoragePropertyInterceptor::SetActiveControl);
    c.Integer("Height", &TFormStoragePropertyInterceptor::Height, &TFormStoragePropertyInterceptor::SetHeight);
    c.Integer("Left", &TFormStoragePropertyInterceptor::Left, &TFormStoragePropertyInterceptor::SetLeft);
    c.Integer("PixelsPerInch", &TFormStoragePropertyInterceptor::PixelsPerInch,
              &TFormStoragePropertyInterceptor::SetPixelsPerInch);
    c.Integer("Top", &TFormStoragePropertyInterceptor::Top, &TFormStoragePropertyInterceptor::SetTop);
    c.Integer("Width", &TFormStoragePropertyInterceptor::Width, &TFormStoragePropertyInterceptor::SetWidth);
    c.Enum("WindowState", StoredWindowStateGxTypeInfo(), &TFormStoragePropertyInterceptor::WindowState,
           &TFormStoragePropertyInterceptor::SetWindowState);
}

void DescribeColumnInterceptor(TClassBuilder& c)
{
    // The setter passes the width to SetStoredColumnWidth instead of setting it on the column.
    c.Integer("Width", &TColumnGxPropertyInterceptor::Width, &TColumnGxPropertyInterceptor::SetWidth);
}

void DescribeColumnsInterceptor(TClassBuilder& c)
{
    // The order is read and written as one string through the free functions ColumnsIndex and
    // SetColumnsIndex.
    c.String("ColumnsIndex", &TColumnsGxPropertyInterceptor::ColumnsIndex,
             &TColumnsGxPropertyInterceptor::SetColumnsIndex);
}

// Forms keep their placement, and grid columns their widths and order, through these
// interceptors unless someone registers others.
const bool HooksRegistered = [] {
    // These run during this file's static initialisation; a later registration for the same class
    // replaces them.
    RegisterPropertyReadHook(TCustomForm::StaticClass(), TFormStoragePropertyInterceptor::Create);
    RegisterPropertyReadHook(TColumnGx::StaticClass(), TColumnGxPropertyInterceptor::Create);
    RegisterPropertyReadHook(TDBGridColumnsGx::StaticClass(), TColumnsGxPropertyInterceptor::Create);
    return true;
}();

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TStoragePropertyInterceptor, TPersistent, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TFormStoragePropertyInterceptor, TStoragePropertyInterceptor, nullptr, DescribeFormInterceptor)
CLASSLIB_IMPLEMENT_CLASS(TColumnGxPropertyInterceptor, TStoragePropertyInterceptor, nullptr, DescribeColumnInterceptor)
CLASSLIB_IMPLEMENT_CLASS(TColumnsGxPropertyInterceptor, TStoragePropertyInterceptor, nullptr,
                         DescribeColumnsInterceptor)

void RegisterPropertyReadHook(TClass targetClass, TStoragePropertyInterceptorClass interceptorClass)
{
    // Removing the earlier entries first keeps at most one per target class, so the lookup's first
    // match is the latest registration.
    std::erase_if(Hooks(), [&](const THook& hook) { return hook.Target == targetClass; });
    Hooks().push_back({targetClass, interceptorClass});
}

void UnregisterPropertyReadHook(TClass targetClass, TStoragePropertyInterceptorClass interceptorClass)
{
    // A pair whose factory differs is left in place, so unregistering with another factory does
    // nothing.
    std::erase_if(
        Hooks(), [&](const THook& hook) { return hook.Target == targetClass && hook.Interceptor == interceptorClass; });
}

TStoragePropertyInterceptorClass PropertyReadHookFor(TClass targetClass)
{
    // The classes are compared exactly, with no walk up the parents: a subclass of a registered
    // class gets null.
    for (const THook& hook : Hooks())
        if (hook.Target == targetClass)
            return hook.Interceptor;
    return nullptr;
}

// ---- Grid columns -----------------------------------------------------------------------------------------------------

std::unique_ptr<TStoragePropertyInterceptor> TColumnGxPropertyInterceptor::Create(TPersistent* target)
{
    return std::make_unique<TColumnGxPropertyInterceptor>(target);
}

int TColumnGxPropertyInterceptor::Width() const { return static_cast<const TColumnGx&>(*Target()).Width(); }

void TColumnGxPropertyInterceptor::SetWidth(int value)
{
    SetStoredColumnWidth(static_cast<TColumnGx&>(*Target()), value);
}

std::unique_ptr<TStoragePropertyInterceptor> TColumnsGxPropertyInterceptor::Create(TPersistent* target)
{
    return std::make_unique<TColumnsGxPropertyInterceptor>(target);
}

std::string TColumnsGxPropertyInterceptor::ColumnsIndex() const
{
    return ::ColumnsIndex(static_cast<const TDBGridColumnsGx&>(*Target()));
}

void TColumnsGxPropertyInterceptor::SetColumnsIndex(const std::string& value)
{
    ::SetColumnsIndex(static_cast<TDBGridColumnsGx&>(*Target()), value);
}

const TTypeInfo& StoredWindowStateGxTypeInfo()
{
    // Built once on first call; the names follow the enumerator order of TStoredWindowStateGx, so
    // index 0 is swsNormalGx and 2 is swsMaximizedGx.
    static const TTypeInfo info =
        EnumerationTypeInfo("TStoredWindowStateGx", {"wsNormal", "wsMinimized", "wsMaximized"});
    return info;
}

TFormStoragePropertyInterceptor::TFormStoragePropertyInterceptor(TPersistent* target)
    : TStoragePropertyInterceptor(target)
{
    // Every field starts from the form as it is now, so a property missing from the stored
    // settings keeps the form's current value. The window state is read only when the form has a
    // handle; otherwise it stays swsNormalGx.
    if (TCustomForm* form = Form()) {
        const RECT placement = NormalPlacement();
        m_left = placement.left;
        m_top = placement.top;
        m_width = placement.right - placement.left;
        m_height = placement.bottom - placement.top;
        m_pixelsPerInch = form->PixelsPerInch();
        m_activeControl = form->ActiveControl();
        if (form->HandleAllocated())
            m_windowState = IsZoomed(form->Handle())   ? swsMaximizedGx
                            : IsIconic(form->Handle()) ? swsMinimizedGx
                                                       : swsNormalGx;
    }
}

std::unique_ptr<TStoragePropertyInterceptor> TFormStoragePropertyInterceptor::Create(TPersistent* target)
{
    return std::make_unique<TFormStoragePropertyInterceptor>(target);
}

TCustomForm* TFormStoragePropertyInterceptor::Form() const { return dynamic_cast<TCustomForm*>(Target()); }

RECT TFormStoragePropertyInterceptor::NormalPlacement() const
{
    TCustomForm* form = Form();
    if (!form)
        return {};
    // A maximized or minimized window's bounds are not the ones it returns to, so rcNormalPosition
    // is used then. Otherwise, or when GetWindowPlacement fails, the form's own bounds are used;
    // with no form the rectangle is empty.
    if (form->HandleAllocated() && (IsZoomed(form->Handle()) || IsIconic(form->Handle()))) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        if (GetWindowPlacement(form->Handle(), &placement))
            return placement.rcNormalPosition;
    }
    return {form->Left(), form->Top(), form->Left() + form->Width(), form->Top() + form->Height()};
}

// The getters recompute from the form on every read, so they report its current placement, not the
// values given to the setters.
int TFormStoragePropertyInterceptor::Left() const { return NormalPlacement().left; }
int TFormStoragePropertyInterceptor::Top() const { return NormalPlacement().top; }
int TFormStoragePropertyInterceptor::Width() const { return NormalPlacement().right - NormalPlacement().left; }
int TFormStoragePropertyInterceptor::Height() const { return NormalPlacement().bottom - NormalPlacement().top; }

void TFormStoragePropertyInterceptor::SetLeft(int value)
{
    m_left = value;
    // Only Left and Top mark a position as present; ReadedAt uses this to let the stored position
    // win over a centred Position.
    m_positionPresent = true;
}

void TFormStoragePropertyInterceptor::SetTop(int value)
{
    m_top = value;
    m_positionPresent = true;
}

// Uses 96 pixels per inch when there is no Screen.
void TFormStoragePropertyInterceptor::Readed() { ReadedAt(Screen ? Screen->PixelsPerInch() : 96); }

void TFormStoragePropertyInterceptor::ReadedAt(int screenPixelsPerInch)
{
    // A stored resolution of 0 or less says nothing to scale by.
    if (m_pixelsPerInch > 0 && screenPixelsPerInch > 0 && m_pixelsPerInch != screenPixelsPerInch) {
        // Example: settings stored at 96 dpi and read on a 144 dpi screen turn a width of 640 into
        // 960 and a Left of 10 into 15.
        m_height = MulDivRounded(m_height, screenPixelsPerInch, m_pixelsPerInch);
        m_left = MulDivRounded(m_left, screenPixelsPerInch, m_pixelsPerInch);
        m_top = MulDivRounded(m_top, screenPixelsPerInch, m_pixelsPerInch);
        m_width = MulDivRounded(m_width, screenPixelsPerInch, m_pixelsPerInch);
    }
    TCustomForm* form = Form();
    if (!form)
        return;
    form->SetActiveControl(m_activeControl);
    // When the stored state is maximized or minimized and the form has a handle, the stored
    // rectangle becomes the restore placement, so the window returns to those bounds when
    // restored. The GetWindowPlacement result is ignored, and the zero-filled structure with its
    // length set is written back either way. Otherwise SetBounds applies the rectangle and the
    // state is not applied.
    if (m_windowState != swsNormalGx && form->HandleAllocated()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        (void)GetWindowPlacement(form->Handle(), &placement);
        placement.rcNormalPosition = {m_left, m_top, m_left + m_width, m_top + m_height};
        placement.showCmd = m_windowState == swsMaximizedGx ? SW_SHOWMAXIMIZED : SW_SHOWMINIMIZED;
        (void)SetWindowPlacement(form->Handle(), &placement);
    } else {
        form->SetBounds(m_left, m_top, m_width, m_height);
    }
    // A centred Position would override the stored Left and Top, so it becomes poDesigned once
    // either was read; at design time the Position is left alone.
    if ((form->Position() == poScreenCenter || form->Position() == poDesktopCenter) &&
        !form->ComponentState().Contains(csDesigning) && m_positionPresent)
        form->SetPosition(poDesigned);
}

void RegisterDatasetFeaturesGx(std::unique_ptr<TDatasetFeaturesGx> features)
{
    // Duplicates are found by class identity. The throw comes before the push, so the refused
    // object is destroyed with the argument.
    for (const auto& registered : Features())
        if (registered->DataSetClass() == features->DataSetClass())
            throw Exception("String list does not allow duplicates");
    Features().push_back(std::move(features));
}

void UnregisterAllDatasetFeaturesGx() { Features().clear(); }

TDatasetFeaturesGx* FeaturesForDataSet(const TObject* dataSet)
{
    if (!dataSet)
        return nullptr;
    // The outer loop goes from the data set's own class up to its root, and the inner one scans
    // the registry in registration order. That way, with TBase registered before TDerived, a
    // TDerived data set still gets TDerived's features. Classes match by name, ignoring case, and
    // entries with no class are skipped.
    for (TClass c = dataSet->ClassType(); c; c = c->ClassParent())
        for (const auto& features : Features())
            if (features->DataSetClass() && SameText(features->DataSetClass()->ClassName(), c->ClassName()))
                return features.get();
    return nullptr;
}
