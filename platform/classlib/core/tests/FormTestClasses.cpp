/*
 * Implements the test classes that the form tests read into. It provides type info for an
 * enumeration and a set, description functions that register published properties, methods and
 * fields, and parent and child links between controls. Each CLASSLIB_IMPLEMENT_CLASS line ties a
 * class to its base, creator and description function, and RegisterTestClasses makes the component
 * classes known by name. A control's parent pointer and its parent's child vector are kept in
 * step. The Loaded overrides append names to the shared LoadedLog.
 */
#include "FormTestClasses.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/core/Streams.h"

#include <algorithm>

const TTypeInfo& TestAlignTypeInfo()
{
    // The function-local static is built once on first use, and every call returns the same
    // object.
    static const TTypeInfo info = EnumerationTypeInfo("TTestAlign", {"taNone", "taLeft", "taRight"});
    return info;
}

const TTypeInfo& TestStylesTypeInfo()
{
    static const TTypeInfo style = EnumerationTypeInfo("TTestStyle", {"tsBold", "tsItalic", "tsUnderline"});
    // The set's type info refers to the element enumeration, which is also static, so it stays
    // valid as long as the set's.
    static const TTypeInfo info = SetTypeInfo("TTestStyles", style);
    return info;
}

std::vector<std::string>& LoadedLog()
{
    // Shared by all tests; the reader fixture clears it before each one.
    static std::vector<std::string> log;
    return log;
}

// ---- TTestFont -------------------------------------------------------------------------------

namespace {

void DescribeFont(TClassBuilder& c)
{
    c.String("Name", &TTestFont::Name, &TTestFont::SetName);
    c.Integer("Size", &TTestFont::Size, &TTestFont::SetSize).Default(8);
    c.Ordinal("Color", ColorTypeInfo(), &TTestFont::Color, &TTestFont::SetColor).Default(clWindowText);
    c.Set("Style", TestStylesTypeInfo(), &TTestFont::Style, &TTestFont::SetStyle).Default(TTestStyles{});
}

void DescribeItem(TClassBuilder& c)
{
    c.String("Caption", &TTestItem::Caption, &TTestItem::SetCaption);
    c.Integer("Width", &TTestItem::Width, &TTestItem::SetWidth).Default(64);
}

void DescribeControl(TClassBuilder& c)
{
    c.Integer("Left", &TTestControl::Left, &TTestControl::SetLeft);
    c.Integer("Width", &TTestControl::Width, &TTestControl::SetWidth).Default(75);
    c.Boolean("Visible", &TTestControl::Visible, &TTestControl::SetVisible).Default(true);
    c.Enum("Align", TestAlignTypeInfo(), &TTestControl::Align, &TTestControl::SetAlign).Default(taNone);
    c.String("Caption", &TTestControl::Caption, &TTestControl::SetCaption);
    c.Float("Ratio", &TTestControl::Ratio, &TTestControl::SetRatio);
    c.Ordinal("Letter", CharTypeInfo(), &TTestControl::Letter, &TTestControl::SetLetter).Default('A');
    // Color has both a default and a StoredWhen predicate, IsColorStored.
    c.Ordinal("Color", ColorTypeInfo(), &TTestControl::Color, &TTestControl::SetColor)
        .Default(clBtnFace)
        .StoredWhen(&TTestControl::IsColorStored);
    c.Boolean("ParentColor", &TTestControl::ParentColor, &TTestControl::SetParentColor).Default(false);
    c.Object("Font", &TTestControl::Font, &TTestControl::SetFont);
    c.Object("Lines", &TTestControl::Lines, &TTestControl::SetLines);
    c.Object("Items", &TTestControl::Items, &TTestControl::SetItems);
    c.Object("Buddy", &TTestControl::Buddy, &TTestControl::SetBuddy);
    c.Event("OnClick", &TTestControl::OnClick, &TTestControl::SetOnClick);
}

void DescribeTimer(TClassBuilder& c)
{
    c.Integer("Interval", &TTestTimer::Interval, &TTestTimer::SetInterval).Default(1000);
    c.Event("OnTimer", &TTestTimer::OnTimer, &TTestTimer::SetOnTimer);
}

void DescribeForm(TClassBuilder& c)
{
    // Event values such as OnClick = ButtonClick resolve against these method names. A name not
    // listed here fails with "Method 'Missing' not found".
    c.Method("ButtonClick", &TTestForm::ButtonClick);
    c.Method("TimerFired", &TTestForm::TimerFired);
    c.Method("KeyHandler", &TTestForm::KeyHandler);
    // Registering fields lets the reader point Button1 and Timer1 at components of those names.
    // The tests expect renaming or deleting such a component to reset the field to null.
    c.Field("Button1", &TTestForm::Button1);
    c.Field("Timer1", &TTestForm::Timer1);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TTestFont, TPersistent, DefaultCreator<TTestFont>, DescribeFont)
CLASSLIB_IMPLEMENT_CLASS(TTestItem, TCollectionItem, CollectionItemCreator<TTestItem>, DescribeItem)
CLASSLIB_IMPLEMENT_CLASS(TTestControl, TComponent, ComponentCreator<TTestControl>, DescribeControl)
CLASSLIB_IMPLEMENT_CLASS(TTestTimer, TComponent, ComponentCreator<TTestTimer>, DescribeTimer)
CLASSLIB_IMPLEMENT_CLASS(TTestForm, TTestControl, ComponentCreator<TTestForm>, DescribeForm)

void TTestFont::Assign(const TPersistent* source)
{
    // A TTestFont source copies all four fields; any other source goes to the base Assign.
    if (const auto* font = dynamic_cast<const TTestFont*>(source)) {
        m_name = font->m_name;
        m_size = font->m_size;
        m_color = font->m_color;
        m_style = font->m_style;
        return;
    }
    TPersistent::Assign(source);
}

void TTestItem::Assign(const TPersistent* source)
{
    if (const auto* item = dynamic_cast<const TTestItem*>(source)) {
        m_caption = item->m_caption;
        m_width = item->m_width;
        return;
    }
    TCollectionItem::Assign(source);
}

// ---- TTestControl ----------------------------------------------------------------------------

TTestControl::TTestControl(TComponent* owner)
    : TComponent(owner), m_font(std::make_unique<TTestFont>()), m_lines(std::make_unique<TStringList>()),
      m_items(std::make_unique<TOwnedCollection>(this, TTestItem::StaticClass()))
{
}

// Leaving the parent first removes this control from the parent's child list. Each child's parent
// pointer is then cleared directly, without editing this control's own list while iterating it.
TTestControl::~TTestControl()
{
    SetParent(nullptr);
    for (TTestControl* child : m_children)
        child->m_parent = nullptr;
}

void TTestControl::SetBuddy(TTestControl* buddy)
{
    // The old buddy's notification is removed before the new one is added, so a replaced buddy no
    // longer notifies this control. Passing null only unregisters.
    if (m_buddy)
        m_buddy->RemoveFreeNotification(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->FreeNotification(this);
}

void TTestControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Clearing the pointer here is what lets the reference test see null after the buddy is
    // deleted.
    if (operation == opRemove && component == m_buddy)
        m_buddy = nullptr;
}

void TTestControl::SetParent(TTestControl* parent)
{
    // Removing this control from the old parent's list before linking keeps it in at most one
    // list. Setting the same parent again moves it to the end.
    if (m_parent)
        std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.push_back(this);
}

// A parent that is not a TTestControl casts to null, which detaches the control.
void TTestControl::SetParentComponent(TComponent* parent) { SetParent(dynamic_cast<TTestControl*>(parent)); }

void TTestControl::GetChildren(const TGetChildProc& proc, TComponent*)
{
    for (TTestControl* child : m_children)
        proc(child);
}

void TTestControl::SetChildOrder(TComponent* child, int order)
{
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return;
    m_children.erase(found);
    // order is clamped to 0..size after the child is removed. With [A, B], moving B to order 0
    // gives [B, A]; an order of 9 clamps to 1 and puts it last. A child not in the list is
    // ignored.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(std::max(order, 0)), m_children.size());
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), static_cast<TTestControl*>(child));
}

void TTestControl::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    // An obsolete name older form data still carries; read, never written.
    filer.DefineProperty(
        "OldWidth", [this](TReader& reader) { m_width = reader.ReadInteger(); }, nullptr, false);
    // The reader clears Weights first, so a read replaces the list rather than appending. The last
    // argument makes it written only when non-empty.
    filer.DefineProperty(
        "Weights",
        [this](TReader& reader) {
            Weights.clear();
            reader.ReadListBegin();
            while (!reader.EndOfList())
                Weights.push_back(reader.ReadInteger());
            reader.ReadListEnd();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (const int weight : Weights)
                writer.WriteInteger(weight);
            writer.WriteListEnd();
        },
        !Weights.empty());
    filer.DefineBinaryProperty(
        "Blob",
        [this](TStream& stream) {
            // The blob takes the stream's whole size, so it holds exactly the bytes given.
            Blob.resize(static_cast<std::size_t>(stream.Size()));
            stream.ReadBuffer(Blob.data(), Blob.size());
        },
        [this](TStream& stream) { stream.WriteBuffer(Blob.data(), Blob.size()); }, !Blob.empty());
}

void TTestControl::Loaded()
{
    TComponent::Loaded();
    LoadedLog().push_back(Name());
}

void TTestTimer::Loaded()
{
    TComponent::Loaded();
    LoadedLog().push_back(Name());
}

void TTestForm::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // A form yields what TComponent yields first, then its parented controls.
    TComponent::GetChildren(proc, root);
    TTestControl::GetChildren(proc, root);
}

void RegisterTestClasses()
{
    // The fixture calls this before every test, so it runs many times in one process.
    RegisterClasses({TTestControl::StaticClass(), TTestTimer::StaticClass(), TTestForm::StaticClass()});
}
