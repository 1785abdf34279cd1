/*
 * Turns parsed form text into a live component tree. The constructor parses everything up front
 * into m_tree, and ReadRootComponent walks that tree depth-first, reading each component's
 * properties before creating its children. Each property goes through ApplyProperty, which
 * resolves a dotted path, positions a value cursor (a stack of frames over the parsed value) and
 * offers it to the registered interceptors, then the published setters, then DefineProperties;
 * afterwards the cursor must show the value fully consumed. Component references are queued as
 * fixups and resolved only once the whole tree exists, and Loaded runs last. Two process-wide,
 * mutex-guarded hook lists hold the interceptors and the global component finders.
 */
#include "platform/classlib/core/FormReader.h"

#include "platform/classlib/core/Collections.h"
#include "platform/classlib/core/Components.h"
#include "platform/classlib/core/Streams.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

#include <mutex>

namespace {

// Shared by RaiseInvalidValue and ResolveFixups, so both report the same reason text.
constexpr const char* SInvalidPropertyValue = "Invalid property value";

// A reading error that already names its component, property and line.
RTL_DECLARE_EXCEPTION(ELocatedReadError, EReadError);

// Thread-safe list of callbacks keyed by integer cookies; registration order is kept, and that is
// the order callers walk.
template <class F>
class THookList {
public:
    // Cookies start at 1 and only grow, so a removed cookie is never handed out again.
    int Add(F hook)
    {
        std::lock_guard lock(m_mutex);
        m_hooks.push_back({++m_lastCookie, std::move(hook)});
        return m_lastCookie;
    }
    // An unknown or already removed cookie matches nothing and is silently ignored.
    void Remove(int cookie)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_hooks, [cookie](const auto& entry) { return entry.first == cookie; });
    }
    // Copies the hooks under the lock and returns them, so callers run hooks without holding the
    // mutex; a hook may therefore register or unregister hooks without deadlocking.
    std::vector<F> Snapshot()
    {
        std::lock_guard lock(m_mutex);
        std::vector<F> hooks;
        for (const auto& entry : m_hooks)
            hooks.push_back(entry.second);
        return hooks;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<int, F>> m_hooks;
    int m_lastCookie = 0;
};

// Function-local statics are built on first use, so registration works even from other translation
// units' static initializers.
THookList<TReadInterceptor>& ReadInterceptors()
{
    static THookList<TReadInterceptor> hooks;
    return hooks;
}

THookList<TFindGlobalComponent>& GlobalFinders()
{
    static THookList<TFindGlobalComponent> hooks;
    return hooks;
}

// The first finder that returns non-null wins; finders are asked in registration order.
TComponent* FindGlobalComponent(std::string_view name)
{
    for (const auto& finder : GlobalFinders().Snapshot())
        if (TComponent* found = finder(name))
            return found;
    return nullptr;
}

// Reads from the current position to the end. The size check comes before allocating, so a
// negative span or one above MaxFormTextSize raises EParserError instead of reserving a huge
// buffer.
std::string ReadAll(TStream& stream)
{
    const std::int64_t remaining = stream.Size() - stream.Position();
    if (remaining < 0 || static_cast<std::uint64_t>(remaining) > MaxFormTextSize)
        throw EParserError("Form data larger than the limit on line 1");
    std::string text(static_cast<std::size_t>(remaining), '\0');
    stream.ReadBuffer(text.data(), text.size());
    return text;
}

// Unnamed components are reported by class name in error messages.
std::string ComponentLabel(const TComponent& component)
{
    return component.Name().empty() ? component.ClassName() : component.Name();
}

// Maps a parsed value to the narrowest streaming type. For example, the integer 200 exceeds
// INT8_MAX (127) but fits 16 bits, giving vaInt16; a 300-character string gives vaLString; the
// identifiers True, False and nil are matched case-insensitively.
TValueType ValueTypeOf(const TFormValue& value)
{
    switch (value.Kind) {
    case TFormValueKind::Integer:
        if (value.Integer >= INT8_MIN && value.Integer <= INT8_MAX)
            return vaInt8;
        if (value.Integer >= INT16_MIN && value.Integer <= INT16_MAX)
            return vaInt16;
        if (value.Integer >= INT32_MIN && value.Integer <= INT32_MAX)
            return vaInt32;
        return vaInt64;
    case TFormValueKind::Float:
        return vaExtended;
    case TFormValueKind::String:
        return value.Text.size() <= 255 ? vaString : vaLString;
    case TFormValueKind::Ident:
        if (SameText(value.Text, "True"))
            return vaTrue;
        if (SameText(value.Text, "False"))
            return vaFalse;
        if (SameText(value.Text, "nil"))
            return vaNil;
        return vaIdent;
    case TFormValueKind::Set:
        return vaSet;
    case TFormValueKind::List:
        return vaList;
    case TFormValueKind::Collection:
        return vaCollection;
    case TFormValueKind::Binary:
        return vaBinary;
    }
    // Reached only if Kind holds a value outside the listed enumerators.
    return vaNull;
}

} // namespace

int RegisterReadInterceptor(TReadInterceptor interceptor) { return ReadInterceptors().Add(std::move(interceptor)); }
void UnregisterReadInterceptor(int cookie) { ReadInterceptors().Remove(cookie); }
int RegisterFindGlobalComponent(TFindGlobalComponent finder) { return GlobalFinders().Add(std::move(finder)); }
void UnregisterFindGlobalComponent(int cookie) { GlobalFinders().Remove(cookie); }

// Where the value cursor stands: on a single property value (taken or not), or inside a list,
// set or collection that ReadValue / ReadListBegin entered.
struct TReader::TFrame {
    // The value this frame walks; at the bottom of the stack this is the whole property value.
    const TFormValue* Value = nullptr;
    // At the bottom frame, 0 means the value is still untaken and 1 means taken. In an entered
    // list or set, it is the index of the next element or member.
    std::size_t Index = 0;
};

// A component reference deferred until every component exists; Context and Line rebuild the error
// message if it cannot be resolved.
struct TReader::TFixup {
    TPersistent* Instance = nullptr;
    const TPropInfo* Prop = nullptr;
    std::string Name;
    std::string Context;
    int Line = 0;
};

// Parsing happens here, so broken notation fails before any component is created or touched.
TReader::TReader(std::string_view text) : m_tree(ParseFormText(text)) {}

TReader::TReader(TStream& stream) : TReader(std::string_view(ReadAll(stream))) {}

TReader::~TReader() = default;

void TReader::RaiseInvalidValue() { throw EReadError(SInvalidPropertyValue); }

// With no root, one is created from the form's class name and held by the unique_ptr, so any
// exception before the release frees it. A supplied root must either have exactly that class name
// or inherit from the registered class of that name.
TComponent* TReader::ReadRootComponent(TComponent* root)
{
    std::unique_ptr<TComponent> created;
    if (!root) {
        created.reset(CreateComponent(FindClass(m_tree.ClassName), nullptr));
        root = created.get();
    } else if (!root->ClassType()->ClassNameIs(m_tree.ClassName)) {
        TClass named = GetClass(m_tree.ClassName);
        if (!named || !root->InheritsFrom(named))
            throw EReadError(Format("Error reading %s on line %d: form data of class %s",
                                    {ComponentLabel(*root), m_tree.Line, m_tree.ClassName}));
    }
    SetRoot(root);
    m_owner = root;
    // A name already set on the root takes precedence over the name in the form data.
    if (root->Name().empty() && !m_tree.Name.empty())
        root->SetName(m_tree.Name);
    ReadObject(m_tree, root, nullptr);
    // Fixups run only after the whole tree is read, so a reference may point to a component
    // declared later in the text.
    ResolveFixups();
    // csReading is cleared on every component before any Loaded call. Each Loaded therefore runs
    // when no component in the tree is still flagged as reading, and the calls follow creation
    // order, parents before their children.
    for (TComponent* component : m_loaded)
        component->SetComponentStateFlag(csReading, false);
    for (TComponent* component : m_loaded)
        component->Loaded();
    created.release();
    return root;
}

// Sets Owner and Parent before the properties are read, so interceptors and DefineProperties
// readers can query them. Recursion overwrites both values; a component's own properties are
// always read before its children are visited.
void TReader::ReadObject(const TFormObject& node, TComponent* component, TComponent* enclosing)
{
    component->SetComponentStateFlag(csLoading, true);
    component->SetComponentStateFlag(csReading, true);
    m_loaded.push_back(component);
    m_parent = enclosing;
    m_owner = component->Owner();
    ReadProperties(*component, node.Properties, ComponentLabel(*component));
    for (const TFormObject& childNode : node.Children) {
        TComponent* child = CreateChild(childNode, component);
        ReadObject(childNode, child, component);
    }
}

// The child's owner is the enclosing component's GetChildOwner, falling back to the root. Errors
// here are thrown already located, so ReadProperty will not wrap them again.
TComponent* TReader::CreateChild(const TFormObject& node, TComponent* enclosing)
{
    TComponent* owner = enclosing->GetChildOwner();
    if (!owner)
        owner = Root();
    const auto fail = [&](const std::string& reason) {
        throw ELocatedReadError(Format("Error reading %s on line %d: %s",
                                       {node.Name.empty() ? node.ClassName : node.Name, node.Line, reason}));
    };
    TComponent* child = nullptr;
    // An inherited entry creates nothing: it reuses the component of that name already in the
    // owner and only applies the listed properties to it.
    if (node.Kind == TFormObjectKind::Inherited) {
        child = owner->FindComponent(node.Name);
        if (!child)
            fail(Format("Ancestor for '%s' not found", {node.Name}));
    } else {
        TClass childClass = GetClass(node.ClassName);
        if (!childClass)
            throw EClassNotFound(Format("Class %s not found on line %d", {node.ClassName, node.Line}));
        if (!childClass->InheritsFrom(TComponent::StaticClass()))
            fail(Format("%s is not a component class", {node.ClassName}));
        child = CreateComponent(childClass, owner);
        // If flagging or naming raises, the new child is deleted before the error is rethrown with
        // its location, so no half-initialized component stays in the owner.
        try {
            if (node.Kind == TFormObjectKind::Inline)
                child->SetComponentStateFlag(csInline, true);
            child->SetComponentStateFlag(csLoading, true);
            child->SetName(node.Name);
        } catch (const Exception& error) {
            delete child;
            fail(error.Message());
        }
    }
    if (child->HasParent())
        child->SetParentComponent(enclosing->GetChildParent());
    // ChildPos, when present, reorders the child within its enclosing component after creation.
    if (node.ChildPos)
        enclosing->SetChildOrder(child, static_cast<int>(*node.ChildPos));
    return child;
}

void TReader::ReadProperties(TPersistent& instance, const std::vector<TFormProperty>& properties,
                             const std::string& context)
{
    for (const TFormProperty& property : properties)
        ReadProperty(instance, property, context);
}

void TReader::ReadProperty(TPersistent& instance, const TFormProperty& property, const std::string& context)
{
    try {
        ApplyProperty(instance, property.Name, property.Value, context);
    } catch (const ELocatedReadError&) {
        throw;
    } catch (const Exception& error) {
        throw ELocatedReadError(
            Format("Error reading %s.%s on line %d: %s", {context, property.Name, property.Line, error.Message()}));
    }
}

// Walks a dotted path. For "Font.Style", Font is a class property holding a persistent object, so
// the target becomes that object and the remaining name becomes "Style". The walk stops at the
// first segment that is not such an object, leaving the rest of the name dotted for interceptors
// or DefineProperties.
void TReader::ApplyProperty(TPersistent& instance, const std::string& name, const TFormValue& value,
                            const std::string& context)
{
    // Walk "Font.Style" through the published objects as far as they go.
    TPersistent* target = &instance;
    std::string rest = name;
    for (std::size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
        const TPropInfo* prop = GetPropInfo(*target, std::string_view(rest).substr(0, dot));
        if (!prop || prop->Kind() != tkClass)
            break;
        auto* next = dynamic_cast<TPersistent*>(prop->GetObject(*target));
        if (!next)
            break;
        target = next;
        rest.erase(0, dot + 1);
    }
    // Resets the cursor to this value alone; the frame stack never carries over from the previous
    // property.
    BeginValue(value);
    m_propName = rest;
    if (!CallInterceptors(*target, rest)) {
        if (const TPropInfo* prop = GetPropInfo(*target, rest)) {
            ReadPropValue(*target, *prop, value, context);
        } else {
            // DefineProperties calls DefineProperty or DefineBinaryProperty for every definition
            // it has; the flag records whether any of them matched and read the value.
            m_defineHandled = false;
            target->DefineProperties(*this);
            if (!m_defineHandled)
                throw EReadError(Format("Property %s does not exist", {rest}));
        }
    }
    // Raises unless the value was taken exactly once and every entered list was closed.
    EndValue();
}

bool TReader::CallInterceptors(TPersistent& instance, const std::string& name)
{
    for (const auto& interceptor : ReadInterceptors().Snapshot())
        if (interceptor(instance, name, *this))
            return true;
    return false;
}

// Only the first definition whose name matches the current property (case-insensitively) and that
// has a reader runs. The writer and hasData arguments are ignored while reading.
void TReader::DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc&, bool)
{
    if (m_defineHandled || !readData || !SameText(name, m_propName))
        return;
    m_defineHandled = true;
    readData(*this);
}

// The binary value's bytes are copied into a memory stream rewound to position 0, so readData
// always starts at the first byte.
void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc&, bool)
{
    if (m_defineHandled || !readData || !SameText(name, m_propName))
        return;
    m_defineHandled = true;
    const std::vector<std::uint8_t> bytes = ReadBinary();
    TMemoryStream stream;
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), bytes.size());
    stream.SetPosition(0);
    readData(stream);
}

void TReader::ReadPropValue(TPersistent& instance, const TPropInfo& prop, const TFormValue& value,
                            const std::string& context)
{
    const TTypeInfo& type = *prop.PropType;
    switch (prop.Kind()) {
    case tkInteger:
    case tkInt64: {
        // An identifier is accepted only when the property type supplies IdentToInt and the
        // conversion succeeds; otherwise the value must be an integer.
        std::int64_t ordinal = 0;
        if (value.Kind == TFormValueKind::Ident) {
            if (!type.IdentToInt || !type.IdentToInt(TakeValue().Text, ordinal))
                RaiseInvalidValue();
        } else {
            ordinal = ReadInt64();
        }
        SetOrdProp(instance, prop, ordinal);
        break;
    }
    case tkChar:
        // An integer is used directly as the ordinal; otherwise a one-character string is taken
        // and converted through unsigned char, so bytes above 127 stay non-negative.
        SetOrdProp(instance, prop,
                   value.Kind == TFormValueKind::Integer ? ReadInt64() : static_cast<unsigned char>(ReadChar()));
        break;
    case tkEnumeration: {
        const int ordinal = GetEnumValue(type, ReadIdent());
        if (ordinal < 0)
            RaiseInvalidValue();
        SetOrdProp(instance, prop, ordinal);
        break;
    }
    case tkSet: {
        if (value.Kind != TFormValueKind::Set)
            RaiseInvalidValue();
        // Members are joined with trailing commas before StringToSet: [fsBold, fsItalic] becomes
        // "fsBold,fsItalic,".
        std::string members;
        for (const std::string& member : TakeValue().SetMembers)
            members += member + ",";
        SetOrdProp(instance, prop, static_cast<std::int64_t>(StringToSet(type, members)));
        break;
    }
    case tkFloat:
        SetFloatProp(instance, prop.Name, ReadFloat());
        break;
    case tkString:
        SetStrProp(instance, prop, ReadString());
        break;
    case tkClass: {
        const TValueType next = NextValue();
        if (next == vaNil) {
            SkipValue();
            SetObjectProp(instance, prop, nullptr);
        } else if (next == vaCollection) {
            // A collection is filled in place inside the object the property already holds; the
            // property itself is never reassigned.
            auto* collection = dynamic_cast<TCollection*>(prop.GetObject(instance));
            if (!collection)
                RaiseInvalidValue();
            ReadCollectionValue(*collection, TakeValue(), context + "." + prop.Name);
        } else if (next == vaIdent && type.ClassType()->InheritsFrom(TComponent::StaticClass())) {
            // An identifier for a component-typed property is only recorded here and gets assigned
            // in ResolveFixups.
            m_fixups.push_back({&instance, &prop, TakeValue().Text, context, value.Line});
        } else {
            RaiseInvalidValue();
        }
        break;
    }
    case tkMethod: {
        const TValueType next = NextValue();
        if (next == vaNil) {
            SkipValue();
            SetMethodProp(instance, prop.Name, TMethod{});
            break;
        }
        const std::string methodName = ReadIdent();
        // Handlers are looked up among the root's class methods and bound with the root as their
        // instance, whichever component owns the event.
        auto code = MethodAddress(Root()->ClassType(), methodName);
        if (!code)
            throw EReadError(Format("Method '%s' not found", {methodName}));
        SetMethodProp(instance, prop.Name, TMethod{Root(), std::move(code)});
        break;
    }
    case tkUnknown:
        RaiseInvalidValue();
    }
}

// Accepts a collection either already entered through ReadValue, whose frame is dropped because
// the enclosing frame counted it as taken, or still untaken at the cursor.
void TReader::ReadCollection(TCollection* collection)
{
    if (!collection)
        RaiseInvalidValue();
    const TFormValue* entered = nullptr;
    if (m_frames.size() > 1 && m_frames.back().Value->Kind == TFormValueKind::Collection) {
        entered = m_frames.back().Value;
        m_frames.pop_back();
    } else {
        entered = &TakeValue();
        if (entered->Kind != TFormValueKind::Collection)
            RaiseInvalidValue();
    }
    ReadCollectionValue(*collection, *entered, collection->GetNamePath());
}

// Each item property goes through ApplyProperty, which resets the cursor. The outer frames and
// property name are therefore saved and restored afterwards, so the caller's EndValue still sees
// the collection value as taken. Item contexts look like "Grid1.Columns[0]".
void TReader::ReadCollectionValue(TCollection& collection, const TFormValue& value, const std::string& context)
{
    // Item values are read with their own cursor; the collection value itself counts as taken.
    std::vector<TFrame> saved = std::move(m_frames);
    m_frames.clear();
    const std::string savedName = m_propName;
    collection.BeginUpdate();
    try {
        collection.Clear();
        for (const TFormCollectionItem& itemNode : value.CollectionItems) {
            TCollectionItem* item = collection.Add();
            ReadProperties(*item, itemNode.Properties, Format("%s[%d]", {context, item->Index()}));
        }
    } catch (...) {
        collection.EndUpdate();
        m_frames = std::move(saved);
        throw;
    }
    collection.EndUpdate();
    m_frames = std::move(saved);
    m_propName = savedName;
}

// The first unresolved reference, or one whose component lacks the property's class, aborts the
// read with the line recorded at queue time.
void TReader::ResolveFixups()
{
    for (const TFixup& fixup : m_fixups) {
        TComponent* target = FindReference(fixup.Name);
        if (!target || !target->InheritsFrom(fixup.Prop->PropType->ClassType()))
            throw ELocatedReadError(Format("Error reading %s.%s on line %d: %s",
                                           {fixup.Context, fixup.Prop->Name, fixup.Line, SInvalidPropertyValue}));
        SetObjectProp(*fixup.Instance, *fixup.Prop, target);
    }
    m_fixups.clear();
}

// For "Form2.Edit1", the root is used when its name matches "Form2"; otherwise the global finders
// are asked for it, then Edit1 is looked up within it. A name without a dot is looked up first
// among the root's components and then through the global finders.
TComponent* TReader::FindReference(const std::string& name) const
{
    const std::size_t dot = name.find('.');
    const std::string first = name.substr(0, dot);
    TComponent* base = nullptr;
    if (SameText(first, Root()->Name()))
        base = Root();
    else if (dot == std::string::npos)
        base = Root()->FindComponent(first);
    if (!base)
        base = FindGlobalComponent(first);
    if (!base || dot == std::string::npos)
        return base;
    return base->FindComponent(std::string_view(name).substr(dot + 1));
}

// ---- The value cursor ------------------------------------------------------------------------

void TReader::BeginValue(const TFormValue& value)
{
    m_frames.clear();
    m_frames.push_back({&value, 0});
}

void TReader::EndValue()
{
    // Whoever read the value must have taken all of it.
    if (m_frames.size() != 1 || m_frames.back().Index != 1)
        RaiseInvalidValue();
    m_frames.clear();
}

const TFormValue* TReader::PeekValue() const
{
    // Peeking returns null when nothing is left: the bottom value was already taken or an entered
    // list has no more elements.
    if (m_frames.empty())
        return nullptr;
    const TFrame& frame = m_frames.back();
    if (m_frames.size() == 1)
        return frame.Index == 0 ? frame.Value : nullptr;
    const auto& items = frame.Value->Items;
    return frame.Index < items.size() ? &items[frame.Index] : nullptr;
}

// Inside an entered container only list elements can be taken; set members go through ReadStr and
// collections through ReadCollection.
const TFormValue& TReader::TakeValue()
{
    const TFormValue* value = PeekValue();
    if (!value || (m_frames.size() > 1 && m_frames.back().Value->Kind != TFormValueKind::List))
        RaiseInvalidValue();
    ++m_frames.back().Index;
    return *value;
}

// Reports vaNull when nothing remains to be read, without moving the cursor.
TValueType TReader::NextValue() const
{
    const TFormValue* value = PeekValue();
    return value ? ValueTypeOf(*value) : vaNull;
}

// The container is taken first and then entered, so the enclosing frame already counts it as
// consumed.
TValueType TReader::ReadValue()
{
    const TFormValue& value = TakeValue();
    const TValueType type = ValueTypeOf(value);
    if (type == vaList || type == vaSet || type == vaCollection)
        m_frames.push_back({&value, 0});
    return type;
}

void TReader::SkipValue() { static_cast<void>(TakeValue()); }

// Rejects values outside 32 bits: 3000000000 raises instead of wrapping.
int TReader::ReadInteger()
{
    const std::int64_t value = ReadInt64();
    if (value < INT32_MIN || value > INT32_MAX)
        RaiseInvalidValue();
    return static_cast<int>(value);
}

std::int64_t TReader::ReadInt64()
{
    const TFormValue& value = TakeValue();
    if (value.Kind != TFormValueKind::Integer)
        RaiseInvalidValue();
    return value.Integer;
}

// Integers are accepted and widened, so 2 reads as 2.0.
double TReader::ReadFloat()
{
    const TFormValue& value = TakeValue();
    if (value.Kind == TFormValueKind::Integer)
        return static_cast<double>(value.Integer);
    if (value.Kind != TFormValueKind::Float)
        RaiseInvalidValue();
    return value.Float;
}

std::string TReader::ReadString()
{
    const TFormValue& value = TakeValue();
    if (value.Kind != TFormValueKind::String)
        RaiseInvalidValue();
    return value.Text;
}

char TReader::ReadChar()
{
    const std::string text = ReadString();
    if (text.size() != 1)
        RaiseInvalidValue();
    return text[0];
}

std::string TReader::ReadIdent()
{
    const TFormValue& value = TakeValue();
    if (value.Kind != TFormValueKind::Ident)
        RaiseInvalidValue();
    return value.Text;
}

// Peeks first so a wrong kind raises without consuming the value.
bool TReader::ReadBoolean()
{
    const TValueType type = NextValue();
    if (type != vaTrue && type != vaFalse)
        RaiseInvalidValue();
    SkipValue();
    return type == vaTrue;
}

Variant TReader::ReadVariant()
{
    switch (NextValue()) {
    case vaNil:
        SkipValue();
        return Unassigned();
    case vaIdent:
        // Null is matched case-insensitively; any other identifier is rejected.
        if (!SameText(ReadIdent(), "Null"))
            RaiseInvalidValue();
        return Null();
    case vaFalse:
    case vaTrue:
        return ReadBoolean();
    case vaInt8:
    case vaInt16:
    case vaInt32:
        return ReadInteger();
    case vaInt64:
        return Variant(static_cast<long long>(ReadInt64()));
    case vaExtended:
        return ReadFloat();
    case vaString:
    case vaLString:
        return ReadString();
    // Each element is read recursively, so nested lists become nested arrays.
    case vaList: {
        ReadListBegin();
        std::vector<Variant> items;
        while (!EndOfList())
            items.push_back(ReadVariant());
        ReadListEnd();
        return VarArrayOf(items);
    }
    default:
        RaiseInvalidValue();
    }
}

// Returns the members one per call. At the end it pops the set's frame and returns an empty
// string; outside an entered set it reads a plain identifier.
std::string TReader::ReadStr()
{
    if (m_frames.size() > 1 && m_frames.back().Value->Kind == TFormValueKind::Set) {
        TFrame& frame = m_frames.back();
        const auto& members = frame.Value->SetMembers;
        if (frame.Index >= members.size()) {
            m_frames.pop_back();
            return {};
        }
        return members[frame.Index++];
    }
    return ReadIdent();
}

void TReader::ReadListBegin()
{
    if (NextValue() != vaList)
        RaiseInvalidValue();
    static_cast<void>(ReadValue());
}

// With no entered container, this reports true so element loops stop at once.
bool TReader::EndOfList() const
{
    if (m_frames.size() < 2)
        return true;
    const TFrame& frame = m_frames.back();
    return frame.Index >= frame.Value->Items.size();
}

// Raises unless the innermost container is a list whose every element has been read.
void TReader::ReadListEnd()
{
    if (m_frames.size() < 2 || m_frames.back().Value->Kind != TFormValueKind::List || !EndOfList())
        RaiseInvalidValue();
    m_frames.pop_back();
}

std::vector<std::uint8_t> TReader::ReadBinary()
{
    const TFormValue& value = TakeValue();
    if (value.Kind != TFormValueKind::Binary)
        RaiseInvalidValue();
    // The binary payload is carried in Text and copied byte for byte.
    return {value.Text.begin(), value.Text.end()};
}

// The reader and its parsed tree last only for this call; the components read stay alive with the
// root.
TComponent* ReadComponentText(std::string_view text, TComponent* root)
{
    TReader reader(text);
    return reader.ReadRootComponent(root);
}
