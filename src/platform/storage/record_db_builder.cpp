/*
 * Builds a keyed record database at a side path and renames it over the target. CheckInput
 * validates every declaration and value and fills the field-type map that WriteContent relies on;
 * WriteContent creates the three tables and inserts fields, records and values inside one
 * transaction. BuildRecordDatabase runs them in that order and removes the side file whenever any
 * step produced a problem message.
 */
#include "platform/storage/record_db_builder.h"

#include "platform/storage/record_db_schema.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <system_error>

namespace platform {
namespace {

std::string Describe(std::string_view what, long long number) {
    return std::string(what) + " " + std::to_string(number);
}

bool Execute(sqlite3* db, std::string_view sql) {
    return sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Declarations and values checked before anything is written.
std::string CheckInput(const std::vector<FieldDeclaration>& fields, const std::vector<RecordValues>& records,
                       std::map<int, FieldType>& declared) {
    for (const FieldDeclaration& field : fields) {
        // Same range as the CHECK of the fields table, so no declaration fails at insert.
        if (field.number < 1 || field.number > 100000)
            return Describe("field number out of range:", field.number);
        // emplace keeps the first declaration and returns false on a repeat, e.g. a second
        // declaration of field 5.
        if (!declared.emplace(field.number, field.type).second)
            return Describe("field declared twice:", field.number);
    }
    for (std::size_t index = 0; index < records.size(); ++index) {
        for (const auto& [number, value] : records[index]) {
            auto type = declared.find(number);
            if (type == declared.end())
                return Describe("record", static_cast<long long>(index + 1)) +
                       Describe(": undeclared field", number);
            // A text field takes only a Text, and a numeric field only a double.
            if ((type->second == FieldType::String) != std::holds_alternative<Text>(value))
                return Describe("record", static_cast<long long>(index + 1)) +
                       Describe(": value of the wrong kind for field", number);
        }
    }
    return {};
}

std::string WriteContent(sqlite3* db, const std::map<int, FieldType>& declared,
                         const std::vector<RecordValues>& records) {
    // All of the writing is one transaction; an error before COMMIT leaves it uncommitted, and the
    // caller then discards the file.
    if (!Execute(db, "BEGIN") || !Execute(db, record_db::FieldsTableSql) ||
        !Execute(db, record_db::RecordsTableSql) || !Execute(db, record_db::ValuesTableSql))
        return std::string("cannot create the tables: ") + sqlite3_errmsg(db);

    sqlite3_stmt* field = nullptr;
    sqlite3_stmt* record = nullptr;
    sqlite3_stmt* value = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO fields(number, type) VALUES(?1, ?2)", -1, &field, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO records(number) VALUES(?1)", -1, &record, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO field_values(record, field, value) VALUES(?1, ?2, ?3)", -1, &value,
                       nullptr);
    // A failed prepare leaves its pointer null; written then stays false, the loops are skipped,
    // and finalizing null pointers below does nothing.
    bool written = field && record && value;

    for (const auto& [number, type] : declared) {
        if (!written)
            break;
        std::string_view name = record_db::TypeName(type);
        sqlite3_bind_int(field, 1, number);
        sqlite3_bind_text(field, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        written = sqlite3_step(field) == SQLITE_DONE;
        sqlite3_reset(field);
    }
    for (std::size_t index = 0; written && index < records.size(); ++index) {
        // Record numbers follow the vector's order from 1, matching the gapless numbering the
        // reader demands.
        int number = static_cast<int>(index + 1);
        sqlite3_bind_int(record, 1, number);
        written = sqlite3_step(record) == SQLITE_DONE;
        sqlite3_reset(record);
        for (const auto& [fieldNumber, content] : records[index]) {
            if (!written)
                break;
            // at cannot throw here: CheckInput already refused any value of an undeclared field.
            FieldType type = declared.at(fieldNumber);
            sqlite3_bind_int(value, 1, number);
            sqlite3_bind_int(value, 2, fieldNumber);
            if (const Text* text = std::get_if<Text>(&content)) {
                // Texts go in as blobs of their bytes; SQLITE_TRANSIENT makes SQLite copy them
                // before the bind returns.
                sqlite3_bind_blob(value, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            } else {
                // Converted as the reader converts: 3.9 for a byte field is stored as the integer
                // 3, and NaN as 0.
                double stored = record_db::StoredNumber(type, std::get<double>(content));
                if (record_db::IsWholeType(type))
                    sqlite3_bind_int64(value, 3, static_cast<sqlite3_int64>(stored));
                else
                    sqlite3_bind_double(value, 3, stored);
            }
            written = sqlite3_step(value) == SQLITE_DONE;
            sqlite3_reset(value);
        }
    }
    sqlite3_finalize(field);
    sqlite3_finalize(record);
    sqlite3_finalize(value);
    // The message is SQLite's last error, the one that stopped the writing or the COMMIT.
    if (!written || !Execute(db, "COMMIT"))
        return std::string("cannot write the records: ") + sqlite3_errmsg(db);
    return {};
}

} // namespace

bool BuildRecordDatabase(const std::filesystem::path& path, const Text& password,
                         const std::vector<FieldDeclaration>& fields,
                         const std::vector<RecordValues>& records, std::string* error) {
    std::map<int, FieldType> declared;
    std::string problem = CheckInput(fields, records, declared);

    // Built beside the target and renamed over it, so no half-made database ever stands at `path`.
    auto building = path;
    // For example records.edb is built as records.edb.building; a leftover from an earlier run is
    // removed first, even when the input was refused.
    building += ".building";
    std::error_code ignored;
    std::filesystem::remove(building, ignored);
    if (problem.empty()) {
        sqlite3* db = record_db::OpenKeyed(building, password, true);
        problem = db ? WriteContent(db, declared, records) : "cannot create " + building.string();
        // Closing a null handle returns SQLITE_OK, so a failed open is reported once; a close
        // failure is reported only when nothing failed before it.
        if (sqlite3_close(db) != SQLITE_OK && problem.empty())
            problem = "cannot close " + building.string();
    }
    if (problem.empty()) {
        std::error_code renamed;
        // rename replaces an existing file at path, so the target changes in one step.
        std::filesystem::rename(building, path, renamed);
        if (renamed)
            problem = "cannot replace " + path.string() + ": " + renamed.message();
    }
    if (!problem.empty()) {
        std::filesystem::remove(building, ignored);
        if (error)
            *error = problem;
        return false;
    }
    return true;
}

} // namespace platform
