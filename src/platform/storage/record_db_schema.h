#pragma once

// The layout of a record database file, shared by the reader (record_db.cpp) and the builder
// (record_db_builder.cpp). The file is an SQLCipher database keyed with the password; the layout is
// described in record_db.h. The reader accepts a file only when its schema is exactly this one.

#include "platform/storage/record_db.h"

#include <filesystem>
#include <optional>
#include <string_view>

struct sqlite3;

namespace platform::record_db {

inline constexpr std::string_view FieldsTableSql =
    "CREATE TABLE fields(number INTEGER PRIMARY KEY CHECK(number BETWEEN 1 AND 100000), "
    "type TEXT NOT NULL CHECK(type IN ('byte','short','int','int64','float','double','text')))";
inline constexpr std::string_view RecordsTableSql =
    "CREATE TABLE records(number INTEGER PRIMARY KEY CHECK(number >= 1))";
inline constexpr std::string_view ValuesTableSql =
    "CREATE TABLE field_values(record INTEGER NOT NULL REFERENCES records(number), "
    "field INTEGER NOT NULL REFERENCES fields(number), value, PRIMARY KEY(record, field)) WITHOUT ROWID";

// The highest field number, as the CHECK of FieldsTableSql has it.
inline constexpr long long MaxFieldNumber = 100000;

// SQLite verifies CHECK constraints only when a row is written, never when a file is opened, so the
// rows of a file from the network are checked here: every field's number within 1 to MaxFieldNumber
// (a larger one would be cut to an int), its type one of the seven names, stored as text.
bool FieldRowsAreValid(sqlite3* db);

std::string_view TypeName(FieldType type);
std::optional<FieldType> TypeFromName(std::string_view name);

// The number as the declared type holds it: whole types truncate toward zero and saturate at their
// range (byte is 0 to 255), float keeps single precision, a NaN is 0.
double StoredNumber(FieldType type, double number);
bool IsWholeType(FieldType type);

// Opens the file and applies the password as the SQLCipher key (never as SQL text). With `create` a
// missing file is made; without, a missing file fails. nullptr on failure.
sqlite3* OpenKeyed(const std::filesystem::path& path, const Text& password, bool create);

} // namespace platform::record_db
