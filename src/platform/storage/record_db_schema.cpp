/*
 * Shared helpers of the record database: the seven type names, the check of the fields table's
 * rows, the conversion of a number into a field type's range, and opening a file with its key.
 * TypeName and TypeFromName map both ways through one table, so a name the builder writes is a
 * name the reader accepts.
 */
#include "platform/storage/record_db_schema.h"

#define SQLITE_HAS_CODEC 1
#include <array>
#include <cmath>
#include <cstdint>
#include <sqlcipher/sqlite3.h>
#include <utility>

namespace platform::record_db {
namespace {

constexpr std::array<std::pair<FieldType, std::string_view>, 7> TypeNames{{
    {FieldType::Byte, "byte"},
    {FieldType::Short, "short"},
    {FieldType::Int, "int"},
    {FieldType::Int64, "int64"},
    {FieldType::Float, "float"},
    {FieldType::Double, "double"},
    {FieldType::String, "text"},
}};

double Saturate(double number, double low, double high) {
    double whole = std::trunc(number);
    // Truncates toward zero, then clamps: 300.7 as byte gives 255, -3.7 as short gives -3, and an
    // infinity takes the nearer bound.
    return whole < low ? low : whole > high ? high : whole;
}

} // namespace

bool FieldRowsAreValid(sqlite3* db) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT number, type FROM fields", -1, &rows, nullptr) != SQLITE_OK)
        return false;
    int step = SQLITE_ROW;
    bool valid = true;
    // Stops at the first invalid row; an empty table passes.
    while (valid && (step = sqlite3_step(rows)) == SQLITE_ROW) {
        // The storage classes first: reading a value as text converts it in place.
        bool stored =
            sqlite3_column_type(rows, 0) == SQLITE_INTEGER && sqlite3_column_type(rows, 1) == SQLITE_TEXT;
        sqlite3_int64 number = sqlite3_column_int64(rows, 0);
        auto* type = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
        valid = stored && number >= 1 && number <= MaxFieldNumber && type &&
                TypeFromName(std::string_view(type, static_cast<std::size_t>(sqlite3_column_bytes(rows, 1))));
    }
    sqlite3_finalize(rows);
    // step must be SQLITE_DONE, so a read error midway refuses the file like a bad row.
    return valid && step == SQLITE_DONE;
}

std::string_view TypeName(FieldType type) {
    for (const auto& [known, name] : TypeNames)
        if (known == type)
            return name;
    return {};
}

std::optional<FieldType> TypeFromName(std::string_view name) {
    for (const auto& [type, known] : TypeNames)
        if (known == name)
            return type;
    return std::nullopt;
}

bool IsWholeType(FieldType type) {
    return type == FieldType::Byte || type == FieldType::Short || type == FieldType::Int ||
           type == FieldType::Int64;
}

double StoredNumber(FieldType type, double number) {
    // NaN first: every comparison in Saturate is false for it, so it would come back as NaN.
    if (std::isnan(number))
        return 0;
    switch (type) {
    case FieldType::Byte:
        return Saturate(number, 0, 255);
    case FieldType::Short:
        return Saturate(number, INT16_MIN, INT16_MAX);
    case FieldType::Int:
        return Saturate(number, INT32_MIN, INT32_MAX);
    case FieldType::Int64:
        // The largest double below 2^63; anything above would not fit the column's integer.
        return Saturate(number, -9223372036854775808.0, 9223372036854774784.0);
    case FieldType::Float:
        // The round trip through float drops the extra precision, so 0.1 comes back as the nearest
        // float rather than 0.1.
        return static_cast<double>(static_cast<float>(number));
    case FieldType::Double:
    case FieldType::String:
        break;
    }
    return number;
}

sqlite3* OpenKeyed(const std::filesystem::path& path, const Text& password, bool create) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves serializing to the caller; the reader holds g_mutex around each use of its
    // connection.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK ||
        sqlite3_key(db, password.data(), static_cast<int>(password.size())) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed here
        // too.
        sqlite3_close(db);
        return nullptr;
    }
    // A file from the network gets no triggers and no extensions, whatever it holds.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    return db;
}

} // namespace platform::record_db
