/*
 * TADOQuery is a TDataSet that runs its SQL text against an SQLite database, found through the
 * Data Source part of its connection string. InternalOpen reads every result row into records.
 * Each field's type comes from the column's declared type or, for expressions, from its first
 * non-Null value. InternalOpen also records whether all columns come from one table whose row key
 * is in the result. Only then can InternalPost and InternalDelete write back, with INSERT, UPDATE
 * or DELETE statements on that table and key inside a transaction. Database() opens the database
 * on first use, InternalClose drops it, and changing the connection string or, outside loading,
 * the SQL closes the dataset.
 */
#include "platform/classlib/data/ADODB.h"

#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/DatabaseSchema.h"
#include "platform/classlib/data/SqliteDatabase.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <utility>

namespace {

void DescribeADOQuery(TClassBuilder& c)
{
    // Registers ConnectionString as a string property and SQL as an object property, each with its
    // getter and setter.
    c.String("ConnectionString", &TADOQuery::ConnectionString, &TADOQuery::SetConnectionString);
    c.Object("SQL", &TADOQuery::SQL, &TADOQuery::SetSQL);
}

std::string Unquote(std::string value)
{
    // Trims the text, then strips one pair of matching quotes: "'a.db'" gives a.db, while a lone
    // or mismatched quote is left as it is.
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// upperType must already be upper case. Words match as substrings, so INTEGER contains INT.
bool Contains(const std::string& upperType, std::string_view word) { return upperType.find(word) != std::string::npos; }

int DeclaredSize(const std::string& type)
{
    // Reads the number after the first "(": VARCHAR(40) gives 40. NUMERIC(10,2) gives 0 because
    // "10,2" is not an integer, and no parenthesis also gives 0.
    const std::size_t open = type.find('(');
    if (open == std::string::npos)
        return 0;
    return StrToIntDef(Trim(type.substr(open + 1, type.find(')', open) - open - 1)), 0);
}

// Only used for columns with no declared type: integers become Largeint, doubles Float, and
// anything else a wide string.
TFieldType TypeOfValue(const Variant& value)
{
    switch (value.VType()) {
    case varInteger:
    case varInt64:
        return ftLargeint;
    case varDouble:
        return ftFloat;
    default:
        return ftWideString;
    }
}

// Jet's type names. Of the memo names only LONGTEXT and TEXT have SQLite's text affinity: a column
// declared MEMO or NOTE stores a text that reads as a number as that number ("0042" as 42).
TFieldDef DefineColumn(const TSqlColumn& column, const Variant& sample)
{
    // The first matching test wins, so the order matters. DATETIME hits DATE before INT. LONGTEXT
    // is a memo before LONG is checked. TINYINT is Smallint before INT is checked. TEXT without a
    // size is a memo, while TEXT(50) becomes a string of size 50. An unmatched declared type stays
    // a wide string.
    const std::string type = UpperCase(column.DeclaredType);
    TFieldDef def{column.Name, ftWideString, 0, false};
    const int size = DeclaredSize(type);
    if (type.empty())
        def.DataType = TypeOfValue(sample);
    else if (Contains(type, "BIT") || Contains(type, "BOOL") || Contains(type, "YESNO"))
        def.DataType = ftBoolean;
    else if (Contains(type, "DATE") || Contains(type, "TIME"))
        def.DataType = ftDateTime;
    else if (Contains(type, "MEMO") || Contains(type, "NOTE") || Contains(type, "LONGTEXT") ||
             (Contains(type, "TEXT") && size == 0))
        def.DataType = ftMemo;
    else if (Contains(type, "CHAR") || Contains(type, "TEXT"))
        def.DataType = ftWideString;
    else if (Contains(type, "COUNTER") || Contains(type, "AUTOINC"))
        def.DataType = ftAutoInc;
    else if (Contains(type, "BIGINT"))
        def.DataType = ftLargeint;
    else if (Contains(type, "SMALLINT") || Contains(type, "SHORT") || Contains(type, "TINYINT") ||
             Contains(type, "BYTE"))
        def.DataType = ftSmallint;
    else if (Contains(type, "INT") || Contains(type, "LONG"))
        def.DataType = ftInteger;
    else if (Contains(type, "MONEY") || Contains(type, "CURRENCY"))
        def.DataType = ftCurrency;
    else if (Contains(type, "REAL") || Contains(type, "FLOA") || Contains(type, "DOUB") || Contains(type, "NUM") ||
             Contains(type, "DEC"))
        def.DataType = ftFloat;
    // Only string fields get a size: the declared one, or 255 when none is given (plain VARCHAR
    // gives 255).
    if (def.DataType == ftWideString)
        def.Size = size > 0 ? size : 255;
    return def;
}

// The stored value in the type of its field, taken straight from the row; `stored` is what
// reader.Type(column) gave.
Variant ReadStored(const TSqlReader& reader, int column, TSqlReader::TValueType stored, TFieldType type)
{
    // Null stays Null whatever the field type.
    if (stored == TSqlReader::vtNull)
        return Variant::MakeNull();
    const bool isText = stored == TSqlReader::vtText;
    try {
        switch (type) {
        case ftBoolean: {
            if (!isText)
                return Variant(reader.Value(column, stored).ToDouble() != 0);
            const std::string_view text = reader.Text(column);
            // Text in a Boolean field is true only for "true" in any case or "-1". A stored number
            // is true when it is non-zero.
            return Variant(SameText(text, "true") || text == "-1");
        }
        case ftDateTime: {
            if (!isText)
                return Variant::FromDateTime(reader.Value(column, stored).ToDouble());
            TDateTime when;
            // ISO text that does not parse reads as Null rather than raising.
            return TryIsoToDateTime(reader.Text(column), when) ? Variant::FromDateTime(when) : Variant::MakeNull();
        }
        case ftSmallint:
        case ftInteger:
        case ftAutoInc:
            return Variant(reader.Value(column, stored).ToInteger());
        case ftLargeint:
            return Variant(static_cast<long long>(reader.Value(column, stored).ToInt64()));
        case ftFloat:
        case ftCurrency:
            return Variant(reader.Value(column, stored).ToDouble());
        default:
            return isText ? Variant(reader.Text(column)) : Variant(reader.Value(column, stored).ToString());
        }
    } catch (const Exception&) {
        // A value the column's type cannot hold reads as its text rather than failing the query.
        return Variant(reader.Value(column, stored).ToString());
    }
}

// The types ReadStored gives text for, as it lies in the row when it is stored as text.
bool ReadsAsText(TFieldType type)
{
    switch (type) {
    case ftBoolean:
    case ftDateTime:
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
        return false;
    default:
        return true;
    }
}

// The int-sized types. Largeint is left to ReadStored's 64-bit path.
bool HoldsInteger(TFieldType type) { return type == ftSmallint || type == ftInteger || type == ftAutoInc; }

// Adds ReadStored's value to the record. The values most rows are made of (Null, text in a text
// field, integers in integer and Boolean fields) go in without Variants, which cost more than
// reading them.
void AddStored(TRecordValues::Builder& record, const TSqlReader& reader, int column, TFieldType type)
{
    const TSqlReader::TValueType stored = reader.Type(column);
    if (stored == TSqlReader::vtNull) {
        record.AddNull();
        return;
    }
    if (stored == TSqlReader::vtText && ReadsAsText(type)) {
        record.AddText(reader.Text(column));
        return;
    }
    // An integer skips the Variant only for a Boolean field, or for an int-type field when it fits
    // in int. For example, 3000000000 in an Integer field goes through ReadStored.
    if (stored == TSqlReader::vtInteger) {
        const std::int64_t integer = reader.Integer(column);
        if (type == ftBoolean) {
            record.AddBoolean(integer != 0);
            return;
        }
        if (HoldsInteger(type) && std::in_range<int>(integer)) {
            record.AddInteger(static_cast<int>(integer));
            return;
        }
    }
    record.Add(ReadStored(reader, column, stored, type));
}

} // namespace

// Where the rows come from: the one table, its key column's place in the result, and which
// result columns (after the key is taken out) are that table's own.
struct TADOQuery::Source {
    // Empty when the rows come from several tables or include a column with no table; that makes
    // the dataset read-only.
    std::string Table;
    // Empty when the table has no row key column or the result does not contain it.
    std::string KeyColumn;
    std::vector<std::string> Origins; // per field def: the table column, or "" for expressions
};

CLASSLIB_IMPLEMENT_CLASS(TADOQuery, TDataSet, ComponentCreator<TADOQuery>, DescribeADOQuery)

std::string DataSourceOfConnectionString(std::string_view connectionString)
{
    std::size_t start = 0;
    // Splits on semicolons and returns the first "Data Source" part (name compared ignoring case
    // and surrounding spaces) whose unquoted value is not empty. Backslashes become slashes, so
    // "Data Source='C:\db\a.db'" gives C:/db/a.db.
    while (start <= connectionString.size()) {
        const std::size_t end = std::min(connectionString.find(';', start), connectionString.size());
        const std::string_view part = connectionString.substr(start, end - start);
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos && SameText(Trim(part.substr(0, equals)), "Data Source")) {
            std::string path = Unquote(std::string(part.substr(equals + 1)));
            std::replace(path.begin(), path.end(), '\\', '/');
            if (!path.empty())
                return path;
        }
        start = end + 1;
    }
    // Reached when no part qualified, for example when Data Source is missing or empty.
    DatabaseError("The connection string names no Data Source");
}

TADOQuery::TADOQuery(TComponent* owner) : TDataSet(owner), m_sql(std::make_unique<TStringList>())
{
    // Editing the SQL closes an open dataset, except while the component is loading.
    m_sql->SetOnChange([this](TStringList&) {
        if (!IsLoading())
            Close();
    });
}

TADOQuery::~TADOQuery()
{
    // The change handler captures this, so it is removed before Close and destruction can touch
    // the list.
    m_sql->SetOnChange(nullptr);
    Destroying();
    Close();
}

void TADOQuery::SetConnectionString(const std::string& connectionString)
{
    // Setting the same string keeps the dataset as it is.
    if (connectionString == m_connectionString)
        return;
    Close();
    m_connectionString = connectionString;
}

TStrings* TADOQuery::SQL() const { return m_sql.get(); }

// Copies the lines into the list this query owns; the caller keeps its own list.
void TADOQuery::SetSQL(TStrings* sql) { m_sql->Assign(sql); }

std::string TADOQuery::SqlText() const
{
    // Leading and trailing whitespace is trimmed, so SQL made only of blanks counts as missing.
    const std::string text = Trim(m_sql->Text());
    if (text.empty())
        DatabaseError(SMissingSQL, this);
    return text;
}

TSqliteDatabase& TADOQuery::Database()
{
    // Opened on first use and kept until InternalClose. An open failure is raised again with this
    // component attached, keeping its message and error code.
    if (!m_database) {
        try {
            m_database =
                TSqliteDatabase::Open(DataSourceOfConnectionString(m_connectionString), RegisteredDatabaseSchema());
        } catch (const EDatabaseError& e) {
            DatabaseError(e.Message(), this, e.ErrorCode());
        }
    }
    return *m_database;
}

int TADOQuery::ExecSQL()
{
    // Runs the statement without opening the dataset and keeps the count in m_rowsAffected.
    m_rowsAffected = Database().Execute(SqlText());
    return m_rowsAffected;
}

// Writable only after an open found one source table whose row key is in the result.
bool TADOQuery::CanModify() const { return m_source && !m_source->Table.empty() && !m_source->KeyColumn.empty(); }

void TADOQuery::InternalOpen()
{
    TSqliteDatabase& database = Database();
    TSqlReader reader(database, SqlText());
    const std::vector<TSqlColumn>& columns = reader.Columns();
    auto source = std::make_unique<Source>();
    for (const TSqlColumn& column : columns) {
        // Any column without a table, or from a different table than the columns before it, clears
        // Table. A join or an expression column therefore makes the result read-only.
        if (column.Table.empty() || (!source->Table.empty() && column.Table != source->Table)) {
            source->Table.clear();
            break;
        }
        source->Table = column.Table;
    }
    int keyIndex = -1;
    if (!source->Table.empty()) {
        // RowKeyColumn may be empty. The key only counts when some result column's origin matches
        // it, ignoring case; the loop stops at the first match.
        const std::string keyColumn = database.RowKeyColumn(source->Table);
        for (std::size_t i = 0; i < columns.size() && keyIndex < 0; ++i)
            if (!keyColumn.empty() && SameText(columns[i].Origin, keyColumn))
                keyIndex = static_cast<int>(i);
        if (keyIndex >= 0)
            source->KeyColumn = keyColumn;
    }

    std::vector<TFieldDef> defs;
    std::vector<int> resultColumns; // per field def
    // An expression has no declared type: it takes the type of its first value that is not Null
    // (the rows before hold Null whatever the type).
    std::vector<bool> typed;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The key column gets no field; its value is passed to AddLoadedRecord as the record's key
        // instead.
        if (static_cast<int>(i) == keyIndex)
            continue;
        // An empty sample gives an expression column a wide-string type until a value arrives.
        defs.push_back(DefineColumn(columns[i], Variant()));
        resultColumns.push_back(static_cast<int>(i));
        typed.push_back(!columns[i].DeclaredType.empty());
        source->Origins.push_back(columns[i].Origin);
    }
    TRecordValues::Builder record;
    while (reader.Next()) {
        for (std::size_t field = 0; field < defs.size(); ++field) {
            const int column = resultColumns[field];
            if (!typed[field] && reader.Type(column) != TSqlReader::vtNull) {
                // Retyped once, at the first non-Null value: SELECT 1+1 gives a Largeint field.
                defs[field] = DefineColumn(columns[static_cast<std::size_t>(column)], reader.Value(column));
                typed[field] = true;
            }
            AddStored(record, reader, column, defs[field].DataType);
        }
        // The key is read from the current row; without a key column the record is stored without
        // one.
        AddLoadedRecord(record, keyIndex >= 0 ? std::optional<std::int64_t>(reader.Integer(keyIndex)) : std::nullopt);
    }
    // Field definitions are set only after all rows are read, because expression types can change
    // until then.
    SetFieldDefs(std::move(defs));
    // The source is stored only after every row has been read, so an error during the read never
    // installs it.
    m_source = std::move(source);
}

void TADOQuery::InternalClose()
{
    m_source.reset();
    m_database.reset();
}

void TADOQuery::InternalPost(TRecordData& record, bool inserting)
{
    if (!CanModify())
        DatabaseError(SDataSetReadOnly, this);
    TSqliteDatabase& database = Database();
    const std::string table = QuoteIdentifier(m_source->Table);
    const std::string key = QuoteIdentifier(m_source->KeyColumn);
    std::vector<std::size_t> columns;
    // Only fields with a table column are written. On insert, fields left clear are skipped so the
    // table's defaults apply.
    for (std::size_t i = 0; i < m_source->Origins.size(); ++i)
        if (!m_source->Origins[i].empty() && !(inserting && record.Values.IsClear(i)))
            columns.push_back(i);

    std::string sql;
    std::vector<Variant> params;
    if (inserting && columns.empty()) {
        // With nothing to write, an insert uses DEFAULT VALUES.
        sql = "INSERT INTO " + table + " DEFAULT VALUES";
    } else if (inserting) {
        std::string names, marks;
        for (const std::size_t i : columns) {
            names += (names.empty() ? "" : ", ") + QuoteIdentifier(m_source->Origins[i]);
            marks += marks.empty() ? "?" : ", ?";
            params.push_back(record.Values[i]);
        }
        sql = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    } else {
        std::string assignments;
        for (const std::size_t i : columns) {
            assignments += (assignments.empty() ? "" : ", ") + QuoteIdentifier(m_source->Origins[i]) + " = ?";
            params.push_back(record.Values[i]);
        }
        // An update with no table columns to set returns without touching the database.
        if (assignments.empty())
            return;
        // The key is bound last, after the SET values, to match the placeholder in the WHERE
        // clause.
        params.push_back(Variant(static_cast<long long>(record.Key)));
        sql = "UPDATE " + table + " SET " + assignments + " WHERE " + key + " = ?";
    }

    // The write and the read-back run in one transaction, which is committed only after the row
    // has been read back.
    TSqlTransaction transaction(database);
    database.Execute(sql, params);
    if (inserting) {
        // The id of the inserted row becomes the record's key, used for the read-back below.
        record.Key = database.LastInsertRowId();
        record.HasKey = true;
    }
    // Read the row back, so that defaults the table filled in show.
    std::string select;
    for (const std::string& origin : m_source->Origins)
        select += (select.empty() ? "" : ", ") + (origin.empty() ? std::string("NULL") : QuoteIdentifier(origin));
    std::vector<Variant> refreshed;
    {
        TSqlReader stored(database, "SELECT " + select + " FROM " + table + " WHERE " + key + " = ?",
                          {Variant(static_cast<long long>(record.Key))});
        // If the row is not found, refreshed stays empty and the record keeps the values it had.
        if (stored.Next())
            for (std::size_t i = 0; i < m_source->Origins.size(); ++i)
                refreshed.push_back(m_source->Origins[i].empty()
                                        ? record.Values[i]
                                        : ReadStored(stored, static_cast<int>(i), stored.Type(static_cast<int>(i)),
                                                     FieldDefs()[i].DataType));
    }
    transaction.Commit();
    for (std::size_t i = 0; i < refreshed.size(); ++i)
        record.Values.Set(i, refreshed[i]);
}

void TADOQuery::InternalDelete(const TRecordData& record)
{
    // A read-only result, or a row loaded without a key, cannot be deleted.
    if (!CanModify() || !record.HasKey)
        DatabaseError(SDataSetReadOnly, this);
    TSqliteDatabase& database = Database();
    TSqlTransaction transaction(database);
    database.Execute("DELETE FROM " + QuoteIdentifier(m_source->Table) + " WHERE " +
                         QuoteIdentifier(m_source->KeyColumn) + " = ?",
                     {Variant(static_cast<long long>(record.Key))});
    transaction.Commit();
}
