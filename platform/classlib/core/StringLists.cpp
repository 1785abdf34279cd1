/*
 * String lists in which each string is paired with an object pointer. TStrings builds its generic
 * operations on virtual item access: exchange, move, name=value lookup, line text and comma text,
 * file and stream I/O, and filer streaming. TStringList stores the items in a vector and adds
 * sorting with binary search, a duplicates policy, case sensitivity and change events. BeginUpdate
 * and EndUpdate nest through a counter. BeginUpdate calls SetUpdateState before raising the count,
 * and EndUpdate calls it after lowering the count. TUpdateScope pairs the two calls so each
 * batched edit runs inside one update.
 */
#include "platform/classlib/core/StringLists.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/core/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

constexpr char CommaDelimiter = ',';
constexpr char CommaQuote = '"';

// Bytes 1 through 32 are blanks; NUL is not.
bool IsBlank(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= ' ';
}

// Any byte up to space (including NUL), a quote or a comma forces quoting.
bool NeedsQuotes(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == CommaQuote || c == CommaDelimiter;
    });
}

// For example, a"b becomes "a""b".
std::string Quoted(std::string_view s)
{
    std::string result(1, CommaQuote);
    for (const char c : s) {
        if (c == CommaQuote)
            result += CommaQuote;
        result += c;
    }
    result += CommaQuote;
    return result;
}

// Reads a quoted item starting at the opening quote: doubled quotes stand for one, and an item
// with no closing quote runs to the end of the text.
std::string ExtractQuoted(std::string_view text, std::size_t& pos)
{
    std::string result;
    // Steps past the opening quote. For example, "a""b",c yields a"b and leaves pos on the comma.
    ++pos;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c != CommaQuote) {
            result += c;
        } else if (pos < text.size() && text[pos] == CommaQuote) {
            result += CommaQuote;
            ++pos;
        } else {
            break;
        }
    }
    return result;
}

void SkipBlanks(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
}

// The name of a "Name=Value" item ends at its first '='; an item without one has no name.
std::size_t SeparatorPos(std::string_view s) { return s.find('='); }

// EndUpdate runs even when the guarded body throws.
class TUpdateScope {
public:
    explicit TUpdateScope(TStrings& strings) : m_strings(strings) { m_strings.BeginUpdate(); }
    ~TUpdateScope() { m_strings.EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TStrings& m_strings;
};

} // namespace

// ---- TStrings --------------------------------------------------------------------------------

CLASSLIB_IMPLEMENT_CLASS(TStrings, TPersistent, nullptr, nullptr)

void TStrings::Assign(const TPersistent* source)
{
    if (const auto* strings = dynamic_cast<const TStrings*>(source))
        Assign(*strings);
    else
        TPersistent::Assign(source);
}

void TStrings::DefineProperties(TFiler& filer)
{
    filer.DefineProperty(
        "Strings",
        [this](TReader& reader) {
            // The streamed strings replace the current contents, inside a single update.
            TUpdateScope scope(*this);
            Clear();
            reader.ReadListBegin();
            while (!reader.EndOfList())
                Add(reader.ReadString());
            reader.ReadListEnd();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < Count(); ++i)
                writer.WriteString(Strings(i));
            writer.WriteListEnd();
        },
        Count() > 0);
}

void TStrings::RaiseIndexError(int index)
{
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStrings::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
}

void TStrings::SetStrings(int index, const std::string& s)
{
    // The object is read before Delete so it can be paired again with the new string at the same
    // index.
    void* object = Objects(index);
    TUpdateScope scope(*this);
    Delete(index);
    InsertObject(index, s, object);
}

// The base class stores no objects: Objects gives null after the bounds check, and SetObjects only
// checks the index.
void* TStrings::Objects(int index) const
{
    CheckIndex(index);
    return nullptr;
}

void TStrings::SetObjects(int index, void*) { CheckIndex(index); }

void TStrings::InsertObject(int index, const std::string& s, void* object)
{
    TUpdateScope scope(*this);
    Insert(index, s);
    SetObjects(index, object);
}

int TStrings::AddObject(const std::string& s, void* object)
{
    const int index = Count();
    InsertObject(index, s, object);
    return index;
}

void TStrings::AddStrings(const TStrings& strings)
{
    TUpdateScope scope(*this);
    for (int i = 0; i < strings.Count(); ++i)
        AddObject(strings.Strings(i), strings.Objects(i));
}

void TStrings::Assign(const TStrings& source)
{
    // Without this check, Clear would empty the source before it was copied.
    if (&source == this)
        return;
    TUpdateScope scope(*this);
    Clear();
    AddStrings(source);
}

void TStrings::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    TUpdateScope scope(*this);
    // The first string and object are copied out before index1 is overwritten.
    const std::string string1 = Strings(index1);
    void* object1 = Objects(index1);
    SetStrings(index1, Strings(index2));
    SetObjects(index1, Objects(index2));
    SetStrings(index2, string1);
    SetObjects(index2, object1);
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    TUpdateScope scope(*this);
    const std::string s = Strings(curIndex);
    void* object = Objects(curIndex);
    // newIndex was checked against the count before the delete. For example, Move(0, 2) on a,b,c
    // deletes a to leave b,c, then inserts at 2 to give b,c,a.
    Delete(curIndex);
    InsertObject(newIndex, s, object);
}

int TStrings::IndexOf(std::string_view s) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Strings(i), s) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfObject(const void* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (Objects(i) == object)
            return i;
    return -1;
}

int TStrings::IndexOfName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string s = Strings(i);
        const std::size_t separator = SeparatorPos(s);
        // Only items that contain '=' can match, and CompareStrings decides whether case counts.
        if (separator != std::string::npos && CompareStrings(std::string_view(s).substr(0, separator), name) == 0)
            return i;
    }
    return -1;
}

std::string TStrings::Names(int index) const
{
    const std::string s = Strings(index);
    const std::size_t separator = SeparatorPos(s);
    return separator == std::string::npos ? std::string() : s.substr(0, separator);
}

std::string TStrings::Values(std::string_view name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValues(std::string_view name, std::string_view value)
{
    const int index = IndexOfName(name);
    // An empty value deletes the named item, or does nothing if there is none. For example,
    // SetValues("k", "") removes "k=1".
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    std::string item(name);
    item += '=';
    item += value;
    if (index < 0)
        Add(item);
    else
        SetStrings(index, item);
}

std::string TStrings::ValueFromIndex(int index) const
{
    const std::string s = Strings(index);
    const std::size_t separator = SeparatorPos(s);
    // Splits at the first '=', so "a=b=c" has the name a and the value b=c.
    return separator == std::string::npos ? std::string() : s.substr(separator + 1);
}

std::string TStrings::Text() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        text += Strings(i);
        // Every line, the last included, ends in CRLF. SetText skips that final break, so Text
        // round-trips without an extra empty item.
        text += "\r\n";
    }
    return text;
}

void TStrings::SetText(std::string_view text)
{
    TUpdateScope scope(*this);
    Clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        // CR, LF or CRLF each end one line. A lone CR counts as one break, so "a\r\rb" gives a, an
        // empty item, then b.
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        Add(std::string(text.substr(pos, end - pos)));
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}

std::string TStrings::CommaText() const
{
    // A single empty item is written as "" so it reads back as one item; an empty list gives empty
    // text.
    if (Count() == 1 && Strings(0).empty())
        return std::string(2, CommaQuote);
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            text += CommaDelimiter;
        const std::string s = Strings(i);
        text += NeedsQuotes(s) ? Quoted(s) : s;
    }
    return text;
}

void TStrings::SetCommaText(std::string_view text)
{
    TUpdateScope scope(*this);
    Clear();
    std::size_t pos = 0;
    SkipBlanks(text, pos);
    while (pos < text.size()) {
        if (text[pos] == CommaQuote) {
            Add(ExtractQuoted(text, pos));
        } else {
            const std::size_t start = pos;
            // Unquoted items stop at any blank as well as at a comma, so "a b,c" gives three
            // items: a, b and c.
            while (pos < text.size() && static_cast<unsigned char>(text[pos]) > ' ' && text[pos] != CommaDelimiter)
                ++pos;
            Add(std::string(text.substr(start, pos - start)));
        }
        SkipBlanks(text, pos);
        if (pos < text.size() && text[pos] == CommaDelimiter) {
            // A delimiter that ends the text still separates an empty last item.
            if (pos + 1 == text.size())
                Add(std::string());
            ++pos;
            SkipBlanks(text, pos);
        }
    }
}

void TStrings::BeginUpdate()
{
    if (m_updateCount == 0)
        SetUpdateState(true);
    ++m_updateCount;
}

void TStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (m_updateCount > 0 && --m_updateCount == 0)
        SetUpdateState(false);
}

void TStrings::LoadFromFile(const std::string& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
    LoadFromStream(stream);
}

void TStrings::SaveToFile(const std::string& fileName) const
{
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}

void TStrings::LoadFromStream(TStream& stream)
{
    // Reads from the current position to the end. A short read shrinks the text before it is split
    // into lines.
    const std::int64_t left = std::max<std::int64_t>(0, stream.Size() - stream.Position());
    std::string text(static_cast<std::size_t>(left), '\0');
    text.resize(stream.Read(text.data(), text.size()));
    SetText(text);
}

void TStrings::SaveToStream(TStream& stream) const
{
    const std::string text = Text();
    stream.WriteBuffer(text.data(), text.size());
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const { return AnsiCompareText(a, b); }

void TStrings::SetUpdateState(bool) {}

// ---- TStringList -----------------------------------------------------------------------------

CLASSLIB_IMPLEMENT_CLASS(TStringList, TStrings, DefaultCreator<TStringList>, nullptr)

std::string TStringList::Strings(int index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)].string;
}

void TStringList::SetStrings(int index, const std::string& s)
{
    // Sorted lists refuse changing a string in place, since that could break the order.
    CheckNotSorted();
    CheckIndex(index);
    // Each change is bracketed by Changing and Changed, and both are silent while an update is
    // open.
    Changing();
    m_items[static_cast<std::size_t>(index)].string = s;
    Changed();
}

void* TStringList::Objects(int index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)].object;
}

void TStringList::SetObjects(int index, void* object)
{
    CheckIndex(index);
    Changing();
    m_items[static_cast<std::size_t>(index)].object = object;
    Changed();
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, void* object)
{
    CheckNotSorted();
    if (index < 0 || index > Count())
        RaiseIndexError(index);
    InsertItem(index, s, object);
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    m_items.erase(m_items.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    if (m_items.empty())
        return;
    Changing();
    m_items.clear();
    // Gives the vector's capacity back as well as its items.
    m_items.shrink_to_fit();
    Changed();
}

int TStringList::AddObject(const std::string& s, void* object)
{
    int index = Count();
    // On a sorted list, Find supplies the insertion point. dupIgnore returns the existing index
    // and dupError throws; any other policy inserts before the first equal item. Unsorted lists
    // append at Count() and never check for duplicates.
    if (m_sorted && Find(s, index)) {
        if (m_duplicates == TDuplicates::dupIgnore)
            return index;
        if (m_duplicates == TDuplicates::dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    // InsertItem skips CheckNotSorted, so sorted lists still accept AddObject while Insert and
    // InsertObject throw.
    InsertItem(index, s, object);
    return index;
}

void TStringList::Exchange(int index1, int index2)
{
    CheckNotSorted();
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(m_items[static_cast<std::size_t>(index1)], m_items[static_cast<std::size_t>(index2)]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex)
{
    // Checked before anything moves: the generic Move deletes first, and a refused re-insert would
    // lose the item.
    CheckNotSorted();
    TStrings::Move(curIndex, newIndex);
}

int TStringList::IndexOf(std::string_view s) const
{
    if (!m_sorted)
        return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(std::string_view s, int& index) const
{
    // Requires the items to be ordered by this same CompareStrings. When there is no match, index
    // is set to the insertion point; for example, Find("c") on b,d sets 1 and returns false.
    const auto first =
        std::lower_bound(m_items.begin(), m_items.end(), s, [this](const Item& item, std::string_view value) {
            return CompareStrings(item.string, value) < 0;
        });
    index = static_cast<int>(first - m_items.begin());
    return first != m_items.end() && CompareStrings(first->string, s) == 0;
}

void TStringList::Sort()
{
    Changing();
    // A stable sort keeps the existing order of items that compare equal, such as case variants
    // when case is ignored.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const Item& a, const Item& b) { return CompareStrings(a.string, b.string) < 0; });
    Changed();
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    // Sorting runs before the flag is set. Turning sorting off leaves the current order as it is.
    if (sorted)
        Sort();
    m_sorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    // The comparison has changed, so a sorted list is re-sorted to keep Find valid.
    if (m_sorted)
        Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const
{
    return m_caseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing()
{
    // Called by BeginUpdate before the count rises and by EndUpdate after it falls. This way the
    // outermost update fires once, while changes inside it stay silent.
    if (UpdateCount() == 0 && m_onChanging)
        m_onChanging(*this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && m_onChange)
        m_onChange(*this);
}

void TStringList::CheckNotSorted() const
{
    if (m_sorted)
        throw EStringListError("Operation not allowed on sorted list");
}

void TStringList::InsertItem(int index, const std::string& s, void* object)
{
    Changing();
    m_items.insert(m_items.begin() + index, Item{s, object});
    Changed();
}
