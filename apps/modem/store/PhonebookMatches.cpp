/*
 * Lists the contacts whose number starts with a typed prefix, in name order with ID breaking ties.
 * The prefix is escaped for LIKE and bound as a parameter, so it is never SQL text. The SQLite
 * database is opened on the first lookup, from the path in the modem connection string, and kept
 * for later calls.
 */
#include "apps/modem/store/PhonebookMatches.h"

#include "apps/modem/store/ModemDatabase.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DatabaseSchema.h"
#include "platform/classlib/data/SqliteDatabase.h"

namespace {

constexpr std::string_view MatchesSql =
    "SELECT NAME, NUM FROM PB WHERE NUM LIKE ? ESCAPE '\\' ORDER BY NAME ASC, ID ASC";

// LIKE's own wildcards, and the escape character itself, taken literally.
std::string LiteralPrefixPattern(std::string_view prefix)
{
    std::string pattern;
    for (const char c : prefix) {
        // Each special character gets a backslash, which the statement's ESCAPE clause makes
        // literal. "1_2" becomes "1\_2%".
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + '%';
}

} // namespace

TPhonebookMatches::TPhonebookMatches(const std::string& dataFolder)
    : m_path(DataSourceOfConnectionString(ModemConnectionString(dataFolder)))
{
}

TPhonebookMatches::~TPhonebookMatches() = default;

TSqliteDatabase& TPhonebookMatches::Database()
{
    if (!m_database)
        m_database = TSqliteDatabase::Open(m_path, RegisteredDatabaseSchema());
    return *m_database;
}

std::vector<TContactMatch> TPhonebookMatches::StartingWith(std::string_view prefix)
{
    std::vector<TContactMatch> matches;
    // Without this check, the pattern would be just "%" and every contact would match.
    if (prefix.empty())
        return matches;
    const TSqlResult result = Database().Query(MatchesSql, {Variant(LiteralPrefixPattern(prefix))});
    for (const TSqlRow& row : result.Rows)
        matches.push_back({VarToStr(row.Values.at(0)), VarToStr(row.Values.at(1))});
    return matches;
}
