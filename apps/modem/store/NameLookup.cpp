/*
 * Maps a phone number to a contact name. It runs a phonebook query of its own and narrows it with
 * a LIKE filter on the number's tail: first the last 11 characters, then the last 7. NameOf
 * reopens the query on each call, FindTail sets the filter and counts what is left, and the first
 * remaining row in NAME order supplies the name. Wildcard characters in the number are bracketed
 * so that they match themselves.
 */
#include "apps/modem/store/NameLookup.h"

#include "apps/modem/store/ModemDatabase.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/rtl/Strings.h"

namespace {

constexpr int LongTail = 11;
constexpr int ShortTail = 7;

// The filter's LIKE takes '%' and '*' as wildcards and "[c]" as the character c.
std::string LiteralLikeText(const std::string& text)
{
    std::string literal;
    for (const char c : text) {
        if (c == '%' || c == '*' || c == '[')
            literal += std::string("[") + c + "]";
        else
            literal += c;
    }
    return literal;
}

std::string Tail(const std::string& number, int length)
{
    const auto size = static_cast<int>(number.size());
    // A number no longer than `length` is returned whole. For "+441234567890" (13 characters), a
    // length of 11 gives substr(2) = "41234567890", and 7 gives "4567890".
    return size <= length ? number : number.substr(static_cast<std::size_t>(size - length));
}

} // namespace

TNameLookup::TNameLookup(const std::string& dataFolder) : m_phonebook(std::make_unique<TADOQuery>(nullptr))
{
    m_phonebook->SetConnectionString(ModemConnectionString(dataFolder));
    m_phonebook->SQL()->SetText("SELECT NAME, NUM FROM PB ORDER BY NAME ASC");
}

TNameLookup::~TNameLookup() = default;

std::optional<std::string> TNameLookup::NameOf(const std::string& number)
{
    if (number.empty())
        return std::nullopt;
    // Run afresh: the phonebook may have changed since the last call.
    m_phonebook->Close();
    m_phonebook->Open();
    // The 7-character tail is tried only when the 11-character one finds nothing, and its
    // SetFilter replaces the earlier filter. A number of 7 characters or fewer gets the same
    // whole-number pattern both times.
    if (!FindTail(number, LongTail) && !FindTail(number, ShortTail))
        return std::nullopt;
    // The cursor moves to the top of the filtered rows, which the SQL orders by NAME, so the
    // alphabetically first match supplies the name.
    m_phonebook->First();
    return m_phonebook->FieldByName("NAME")->AsString();
}

bool TNameLookup::FindTail(const std::string& number, int length)
{
    // With '%' on both sides, the tail may sit anywhere in NUM, not only at its end.
    std::string pattern(1, '%');
    pattern += LiteralLikeText(Tail(number, length));
    pattern += '%';
    std::string filter = "(NUM Like ";
    filter += QuotedStr(pattern);
    filter += ')';
    m_phonebook->SetFilter(filter);
    m_phonebook->SetFiltered(true);
    // RecordCount is read after filtering, so it counts only the matching rows.
    return m_phonebook->RecordCount() != 0;
}
