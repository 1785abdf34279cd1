#pragma once

#include <string_view>

// The manager's database, shared by the manager (which creates a missing file with it), the
// installer's payload and the tests. One name on every file system: the name differs in case
// nowhere.
inline constexpr std::string_view ModemDatabaseFileName = "USB MODEM.mdb";

// Phonebook PB, SMS boxes IB/OB/SB, templates TP, calls CI/CO/CM. Every table has an integer row
// key (ID) that the data sets keep out of sight; Booleans hold -1/0; text compares without case;
// date-times are ISO 8601 text.
//
// A declared type decides how SQLite stores a value: one with "TEXT" or "CHAR" in it keeps text
// as written, while one like "MEMO" (SQLite's numeric affinity) turns "0042" into 42 and "1e3"
// into 1000. So every text column is declared TEXT(n), and the messages' memo column LONGTEXT,
// Jet's other name for a memo, which the data layer reads as a memo field. BIT and DATETIME have
// numeric affinity too, which changes nothing the data layer writes there: integers -1/0 and ISO
// 8601 text that never reads as a number; SMALLINT (integer affinity) holds the group number. Files made when the messages' column was declared MEMO
// are brought to this schema when they are opened.
[[nodiscard]] std::string_view ModemSchemaSql();

// The rows a new database starts with: the message templates the manager ships (TP). Run after the
// schema when the file is created.
[[nodiscard]] std::string_view ModemTemplatesSql();
