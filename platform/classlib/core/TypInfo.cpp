/*
 * Implements the published-property registry: shared type descriptors, filling a class's tables,
 * case-insensitive lookup along the ClassParent chain, and typed getters and setters. Each setter
 * checks the property's kind, that a setter exists and, for ordinals, the value range before it
 * calls the stored accessor. Overloads taking a name resolve it through RequireProp, which throws
 * EPropertyError for an unknown name; overloads taking a TPropInfo skip the lookup. Enumeration
 * and set setters convert text to an ordinal and then go through SetOrdProp, so they share its
 * checks. Sets are 64-bit masks with bit n standing for member ordinal n.
 */
#include "platform/classlib/core/TypInfo.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

constexpr const char* SInvalidPropertyValue = "Invalid property value";

// Each Raise helper is [[noreturn]], so callers go on after a bare `if` with no else.
[[noreturn]] void RaiseInvalidValue() { throw EPropertyError(SInvalidPropertyValue); }

[[noreturn]] void RaiseUnknownProperty(std::string_view name)
{
    throw EPropertyError(Format("Property %s does not exist", {name}));
}

[[noreturn]] void RaiseWrongType(const TPropInfo& prop)
{
    throw EPropertyError(Format("Invalid property type: %s", {prop.PropType->TypeName()}));
}

[[noreturn]] void RaiseReadOnly(const TPropInfo& prop)
{
    throw EPropertyError(Format("Property %s is read-only", {prop.Name}));
}

const TPropInfo& RequireProp(const TObject& instance, std::string_view name)
{
    const TPropInfo* prop = GetPropInfo(instance, name);
    if (!prop)
        RaiseUnknownProperty(name);
    return *prop;
}

// These are the kinds that share GetOrd and SetOrd; tkFloat, tkString, tkClass, tkMethod and
// tkUnknown are excluded.
bool IsOrdinal(TTypeKind kind)
{
    return kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet || kind == tkInt64;
}

// The default range is 32-bit; Int64, Char, enumerations, sets and ranges pass their own limits.
TTypeInfo MakeType(TTypeKind kind, std::string name, std::int64_t minValue = INT32_MIN,
                   std::int64_t maxValue = INT32_MAX)
{
    TTypeInfo info;
    info.Kind = kind;
    info.Name = std::move(name);
    info.MinValue = minValue;
    info.MaxValue = maxValue;
    return info;
}

// Has one bit per member of the component enumeration. Three names give (1<<3)-1 = 0b111. With 64
// or more names every bit is set, because shifting by 64 is undefined. With no CompType the mask
// is 0, so only the empty set passes.
std::uint64_t SetMask(const TTypeInfo& setType)
{
    const std::size_t count = setType.CompType ? setType.CompType->EnumNames.size() : 0;
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

} // namespace

std::string TTypeInfo::TypeName() const
{
    // Class types resolve their name lazily through ClassRef. A class type without ClassRef falls
    // back to Name, which ClassTypeInfo leaves empty.
    if (Kind == tkClass && ClassRef)
        return ClassRef()->ClassName();
    return Name;
}

const TTypeInfo& IntegerTypeInfo()
{
    // Built once. Properties keep pointers to these descriptors, which live until the program
    // exits.
    static const TTypeInfo info = MakeType(tkInteger, "Integer");
    return info;
}

const TTypeInfo& Int64TypeInfo()
{
    static const TTypeInfo info = MakeType(tkInt64, "Int64", INT64_MIN, INT64_MAX);
    return info;
}

const TTypeInfo& BooleanTypeInfo()
{
    // Boolean is an enumeration with False = 0 and True = 1, so its range is 0..1.
    static const TTypeInfo info = EnumerationTypeInfo("Boolean", {"False", "True"});
    return info;
}

const TTypeInfo& CharTypeInfo()
{
    static const TTypeInfo info = MakeType(tkChar, "Char", 0, 255);
    return info;
}

const TTypeInfo& StringTypeInfo()
{
    static const TTypeInfo info = MakeType(tkString, "string");
    return info;
}

const TTypeInfo& FloatTypeInfo()
{
    static const TTypeInfo info = MakeType(tkFloat, "Double");
    return info;
}

const TTypeInfo& MethodTypeInfo()
{
    static const TTypeInfo info = MakeType(tkMethod, "TMethod");
    return info;
}

TTypeInfo EnumerationTypeInfo(std::string name, std::vector<std::string> names)
{
    // The range is 0..count-1. An empty list gives a maximum of -1, so no value passes SetOrdProp.
    TTypeInfo info = MakeType(tkEnumeration, std::move(name), 0, static_cast<std::int64_t>(names.size()) - 1);
    info.EnumNames = std::move(names);
    return info;
}

TTypeInfo SetTypeInfo(std::string name, const TTypeInfo& memberType)
{
    // The INT64_MAX bound is not used for sets, because SetOrdProp checks them against SetMask.
    // memberType is kept by address and must outlive the result.
    TTypeInfo info = MakeType(tkSet, std::move(name), 0, INT64_MAX);
    info.CompType = &memberType;
    return info;
}

TTypeInfo RangeTypeInfo(std::string name, std::int64_t minValue, std::int64_t maxValue)
{
    return MakeType(tkInteger, std::move(name), minValue, maxValue);
}

// A property is read-only only when it has no setter of any kind.
bool TPropInfo::Writable() const { return SetOrd || SetStr || SetFloat || SetObject || SetMethod; }

TPropInfo& TClassBuilder::Add(std::string name, const TTypeInfo& type)
{
    // The reference points into a vector, so a later Add may move it. A TPropBuilder must be used
    // before the next property is added, as the chained Default and StoredWhen calls are.
    TPropInfo& info = m_info.Properties.emplace_back();
    info.Name = std::move(name);
    info.PropType = &type;
    return info;
}

void TClassBuilder::RaiseMethodMismatch() { RaiseInvalidValue(); }

void TClassBuilder::RaiseFieldMismatch() { throw EInvalidCast("Invalid class typecast"); }

// ---- Lookup ----------------------------------------------------------------------------------

const TPropInfo* GetPropInfo(TClass aClass, std::string_view name)
{
    // The nearest class is searched first, so a descendant's redeclaration hides its ancestor's
    // property. Within a class the first matching name wins.
    for (TClass c = aClass; c; c = c->ClassParent())
        for (const TPropInfo& prop : c->ClassInfo().Properties)
            if (SameText(prop.Name, name))
                return &prop;
    return nullptr;
}

const TPropInfo* GetPropInfo(const TObject& instance, std::string_view name)
{
    return GetPropInfo(instance.ClassType(), name);
}

// Walks from the root down to fix the order and skips names already listed; the final loop then
// swaps each entry for the nearest declaration. Example: a base declares A and B, and a derived
// class redeclares B and adds C. The list is A, then the derived B, then C.
std::vector<const TPropInfo*> GetPropList(TClass aClass)
{
    std::vector<TClass> chain;
    for (TClass c = aClass; c; c = c->ClassParent())
        chain.push_back(c);
    std::vector<const TPropInfo*> list;
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        for (const TPropInfo& prop : (*c)->ClassInfo().Properties)
            if (std::none_of(list.begin(), list.end(),
                             [&](const TPropInfo* p) { return SameText(p->Name, prop.Name); }))
                list.push_back(&prop);
    // A redeclared property replaces its ancestor's in place.
    for (const TPropInfo*& entry : list)
        entry = GetPropInfo(aClass, entry->Name);
    return list;
}

bool IsPublishedProp(const TObject& instance, std::string_view name) { return GetPropInfo(instance, name) != nullptr; }

bool PropIsType(const TObject& instance, std::string_view name, TTypeKind kind)
{
    return RequireProp(instance, name).Kind() == kind;
}

TTypeKind PropType(const TObject& instance, std::string_view name) { return RequireProp(instance, name).Kind(); }

// ---- Ordinals --------------------------------------------------------------------------------

std::int64_t GetOrdProp(const TObject& instance, const TPropInfo& prop)
{
    if (!IsOrdinal(prop.Kind()))
        RaiseWrongType(prop);
    return prop.GetOrd(instance);
}

std::int64_t GetOrdProp(const TObject& instance, std::string_view name)
{
    return GetOrdProp(instance, RequireProp(instance, name));
}

void SetOrdProp(TObject& instance, const TPropInfo& prop, std::int64_t value)
{
    if (!IsOrdinal(prop.Kind()))
        RaiseWrongType(prop);
    if (!prop.SetOrd)
        RaiseReadOnly(prop);
    const TTypeInfo& type = *prop.PropType;
    // Example for a set of three members: 8 & ~7 = 8, which is not zero, so the value is rejected.
    // Example for Char, whose range is 0..255: 256 is rejected.
    const bool inRange = type.Kind == tkSet ? (static_cast<std::uint64_t>(value) & ~SetMask(type)) == 0
                                            : value >= type.MinValue && value <= type.MaxValue;
    if (!inRange)
        RaiseInvalidValue();
    prop.SetOrd(instance, value);
}

void SetOrdProp(TObject& instance, std::string_view name, std::int64_t value)
{
    SetOrdProp(instance, RequireProp(instance, name), value);
}

// A linear, case-insensitive search that returns -1 when the name is absent.
int GetEnumValue(const TTypeInfo& type, std::string_view name)
{
    for (std::size_t i = 0; i < type.EnumNames.size(); ++i)
        if (SameText(type.EnumNames[i], name))
            return static_cast<int>(i);
    return -1;
}

std::string GetEnumName(const TTypeInfo& type, std::int64_t value)
{
    // An ordinal outside the list gives an empty string rather than throwing.
    if (value < 0 || value >= static_cast<std::int64_t>(type.EnumNames.size()))
        return {};
    return type.EnumNames[static_cast<std::size_t>(value)];
}

std::string GetEnumProp(const TObject& instance, std::string_view name)
{
    const TPropInfo& prop = RequireProp(instance, name);
    if (prop.Kind() != tkEnumeration)
        RaiseWrongType(prop);
    return GetEnumName(*prop.PropType, prop.GetOrd(instance));
}

void SetEnumProp(TObject& instance, std::string_view name, std::string_view value)
{
    const TPropInfo& prop = RequireProp(instance, name);
    if (prop.Kind() != tkEnumeration)
        RaiseWrongType(prop);
    const int ordinal = GetEnumValue(*prop.PropType, value);
    if (ordinal < 0)
        throw EPropertyConvertError(Format("Invalid enumeration value: %s", {value}));
    // Going through SetOrdProp keeps its read-only and range checks.
    SetOrdProp(instance, prop, ordinal);
}

// Members come out in ordinal order, joined by commas with no spaces, and bits beyond the member
// count are ignored. Example: 0b101 over fsBold, fsItalic, fsUnderline gives
// "[fsBold,fsUnderline]".
std::string SetToString(const TTypeInfo& setType, std::uint64_t value, bool brackets)
{
    std::string text;
    const std::size_t count = setType.CompType ? setType.CompType->EnumNames.size() : 0;
    for (std::size_t i = 0; i < count && i < 64; ++i) {
        if (!(value & (std::uint64_t{1} << i)))
            continue;
        if (!text.empty())
            text += ',';
        text += setType.CompType->EnumNames[i];
    }
    return brackets ? "[" + text + "]" : text;
}

std::uint64_t StringToSet(const TTypeInfo& setType, std::string_view value)
{
    std::string text = Trim(value);
    if (!text.empty() && text.front() == '[')
        text.erase(0, 1);
    if (!text.empty() && text.back() == ']')
        text.pop_back();
    std::uint64_t bits = 0;
    std::size_t start = 0;
    // The `<=` bound makes the loop handle the text after the last comma. Empty pieces are
    // skipped, so "" and "[]" give 0. Example: "[ fsBold , fsItalic ]" gives 0b11.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string member = Trim(std::string_view(text).substr(start, comma - start));
        if (!member.empty()) {
            const int ordinal = setType.CompType ? GetEnumValue(*setType.CompType, member) : -1;
            // An ordinal of 64 or more does not fit in the mask and is rejected like an unknown
            // name.
            if (ordinal < 0 || ordinal >= 64)
                throw EPropertyConvertError(Format("Invalid property element: %s", {member}));
            bits |= std::uint64_t{1} << ordinal;
        }
        // After the last piece, start becomes size + 1 and the loop ends.
        start = comma + 1;
    }
    return bits;
}

std::string GetSetProp(const TObject& instance, std::string_view name, bool brackets)
{
    const TPropInfo& prop = RequireProp(instance, name);
    if (prop.Kind() != tkSet)
        RaiseWrongType(prop);
    return SetToString(*prop.PropType, static_cast<std::uint64_t>(prop.GetOrd(instance)), brackets);
}

void SetSetProp(TObject& instance, std::string_view name, std::string_view value)
{
    const TPropInfo& prop = RequireProp(instance, name);
    if (prop.Kind() != tkSet)
        RaiseWrongType(prop);
    SetOrdProp(instance, prop, static_cast<std::int64_t>(StringToSet(*prop.PropType, value)));
}

// ---- Strings, floats, objects, methods -----------------------------------------------------

std::string GetStrProp(const TObject& instance, const TPropInfo& prop)
{
    if (prop.Kind() != tkString)
        RaiseWrongType(prop);
    return prop.GetStr(instance);
}

std::string GetStrProp(const TObject& instance, std::string_view name)
{
    return GetStrProp(instance, RequireProp(instance, name));
}

void SetStrProp(TObject& instance, const TPropInfo& prop, const std::string& value)
{
    if (prop.Kind() != tkString)
        RaiseWrongType(prop);
    if (!prop.SetStr)
        RaiseReadOnly(prop);
    prop.SetStr(instance, value);
}

void SetStrProp(TObject& instance, std::string_view name, const std::string& value)
{
    SetStrProp(instance, RequireProp(instance, name), value);
}

double GetFloatProp(const TObject& instance, std::string_view name)
{
    const TPropInfo& prop = RequireProp(instance, name);
    if (prop.Kind() != tkFloat)
        RaiseWrongType(prop);
    return prop.GetFloat(instance);
}

void SetFloatProp(TObject& instance, std::string_view name, double value)
{
    const TPropInfo& prop = RequireProp(instance, name);
    if (prop.Kind() != tkFloat)
        RaiseWrongType(prop);
    if (!prop.SetFloat)
        RaiseReadOnly(prop);
    prop.SetFloat(instance, value);
}

TObject* GetObjectProp(const TObject& instance, std::string_view name)
{
    const TPropInfo& prop = RequireProp(instance, name);
    if (prop.Kind() != tkClass)
        RaiseWrongType(prop);
    return prop.GetObject(instance);
}

void SetObjectProp(TObject& instance, const TPropInfo& prop, TObject* value)
{
    if (prop.Kind() != tkClass)
        RaiseWrongType(prop);
    if (!prop.SetObject)
        RaiseReadOnly(prop);
    // Null is allowed and clears the property; any other object must inherit from the property's
    // class.
    if (value && !value->InheritsFrom(prop.PropType->ClassType()))
        RaiseInvalidValue();
    prop.SetObject(instance, value);
}

void SetObjectProp(TObject& instance, std::string_view name, TObject* value)
{
    SetObjectProp(instance, RequireProp(instance, name), value);
}

TMethod GetMethodProp(const TObject& instance, std::string_view name)
{
    const TPropInfo& prop = RequireProp(instance, name);
    if (prop.Kind() != tkMethod)
        RaiseWrongType(prop);
    return prop.GetMethod(instance);
}

void SetMethodProp(TObject& instance, std::string_view name, const TMethod& value)
{
    const TPropInfo& prop = RequireProp(instance, name);
    if (prop.Kind() != tkMethod)
        RaiseWrongType(prop);
    if (!prop.SetMethod)
        RaiseReadOnly(prop);
    prop.SetMethod(instance, value);
}

// ---- Published methods and fields -----------------------------------------------------------

std::shared_ptr<const TMethodCode> MethodAddress(TClass aClass, std::string_view name)
{
    // The nearest class's entry wins. Returns null when no class in the chain publishes the name.
    for (TClass c = aClass; c; c = c->ClassParent())
        for (const TMethodInfo& method : c->ClassInfo().Methods)
            if (SameText(method.Name, name))
                return method.Code;
    return nullptr;
}

// A reverse lookup by code equality that returns the first match, starting from aClass.
std::string MethodName(TClass aClass, const TMethodCode& code)
{
    for (TClass c = aClass; c; c = c->ClassParent())
        for (const TMethodInfo& method : c->ClassInfo().Methods)
            if (method.Code->Equals(code))
                return method.Name;
    return {};
}

// The pointer refers into the class's own table and stays valid while that table is unchanged.
const TFieldInfo* FieldAddress(TClass aClass, std::string_view name)
{
    for (TClass c = aClass; c; c = c->ClassParent())
        for (const TFieldInfo& field : c->ClassInfo().Fields)
            if (SameText(field.Name, name))
                return &field;
    return nullptr;
}
