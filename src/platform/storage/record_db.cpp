/*
 * Holds at most one open record database and its cursor in global state guarded by one mutex, and
 * serves every Db call from it. Opening runs a chain of checks on the keyed file (integrity, exact
 * schema, field rows, gapless records, value storage), loads the declared field types, and
 * prepares one read and one write statement that every later access rebinds. Each public call
 * locks, works through a Locked helper that returns a Failure instead of raising, unlocks, and
 * only then raises. The record count is taken at open and not changed afterwards, since writes
 * touch only field_values.
 */
#include "platform/storage/record_db.h"

#include "platform/runtime_error.h"
#include "platform/storage/files.h"
#include "platform/storage/record_db_schema.h"

#define SQLITE_HAS_CODEC 1
#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <tuple>

namespace platform {
namespace {

using record_db::IsWholeType;
using record_db::StoredNumber;

// Owns one prepared statement for the checks run at open; a failed prepare leaves m_statement
// null, so Step reports no row and the file is refused.
struct Statement {
    sqlite3_stmt* m_statement = nullptr;

    Statement(sqlite3* db, std::string_view sql) {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) !=
            SQLITE_OK)
            m_statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Step() { return m_statement && sqlite3_step(m_statement) == SQLITE_ROW; }
    long long Integer(int column) { return sqlite3_column_int64(m_statement, column); }
    std::optional<std::string> String(int column) {
        // SQL NULL comes back as nullopt, distinct from an empty value, so the schema compare can
        // tell a missing definition from an empty one.
        if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
            return std::nullopt;
        // Any storage class is read as raw bytes with its length, so a zero byte inside is kept;
        // an empty blob gives a null pointer, read as the empty string.
        auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                     : std::string();
    }
};

// Every object of the file, exactly: a trigger, view, extra table or altered definition fails the open.
bool SchemaIsOurs(sqlite3* db) {
    using Row = std::tuple<std::string, std::string, std::string, std::optional<std::string>>;
    const std::set<Row> expected{
        {"table", "fields", "fields", std::string(record_db::FieldsTableSql)},
        {"table", "records", "records", std::string(record_db::RecordsTableSql)},
        {"table", "field_values", "field_values", std::string(record_db::ValuesTableSql)},
    };
    std::set<Row> found;
    // Sets compare contents, not order, so the three expected rows must be all there is: a fourth
    // object, or a definition differing by one character, makes the sets unequal.
    Statement rows(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
    while (rows.Step())
        found.insert({rows.String(0).value_or(""), rows.String(1).value_or(""), rows.String(2).value_or(""),
                      rows.String(3)});
    return rows.m_statement && found == expected;
}

bool PassesQuickCheck(sqlite3* db) {
    Statement check(db, "PRAGMA quick_check");
    // Exactly one row reading ok: a damaged file yields rows naming its problems, and a wrong key
    // makes the first step fail, so either case refuses.
    return check.Step() && check.String(0) == "ok" && !check.Step();
}

// Records numbered 1 to n without gaps, and every stored value of a declared field of an existing
// record, of the storage its field's type calls for.
bool ContentIsConsistent(sqlite3* db, int& recordCount) {
    // IFNULL gives an empty table a minimum of 1 and a maximum of 0, which then passes with a
    // count of 0.
    Statement records(db, "SELECT COUNT(*), IFNULL(MIN(number), 1), IFNULL(MAX(number), 0) FROM records");
    if (!records.Step())
        return false;
    long long count = records.Integer(0);
    // number is the primary key, so its values are distinct; with minimum 1 and maximum equal to
    // the count they fill 1 to n. Example: records 1, 2, 4 give count 3 and maximum 4, refused.
    if (records.Integer(1) != 1 || records.Integer(2) != count || count > INT32_MAX)
        return false;
    recordCount = static_cast<int>(count);

    // Counts value rows that point at no declared field or no record, or whose storage mismatches
    // the type: a text field accepts blob or text, a numeric field integer or real, and NULL
    // passes for both.
    Statement stray(db, "SELECT COUNT(*) FROM field_values v "
                        "LEFT JOIN fields f ON f.number = v.field "
                        "LEFT JOIN records r ON r.number = v.record "
                        "WHERE f.number IS NULL OR r.number IS NULL OR (v.value IS NOT NULL AND "
                        "CASE f.type WHEN 'text' THEN typeof(v.value) NOT IN ('blob', 'text') "
                        "ELSE typeof(v.value) NOT IN ('integer', 'real') END)");
    return stray.Step() && stray.Integer(0) == 0;
}

std::optional<std::map<int, FieldType>> LoadFields(sqlite3* db) {
    std::map<int, FieldType> fields;
    Statement rows(db, "SELECT number, type FROM fields");
    while (rows.Step()) {
        auto type = record_db::TypeFromName(rows.String(1).value_or(""));
        if (!type)
            return std::nullopt;
        // The cast to int holds because FieldRowsAreValid, run before this in DbOpen, limited
        // every number to 1 to MaxFieldNumber.
        fields[static_cast<int>(rows.Integer(0))] = *type;
    }
    if (!rows.m_statement)
        return std::nullopt;
    return fields;
}

// The one open database and its cursor. Every call takes the lock for its whole work, so a thread
// never sees another's half-moved cursor.
struct Database {
    sqlite3* m_db = nullptr;
    // Both statements are prepared once at open and rebound on each access, so no SQL is compiled
    // after the open.
    sqlite3_stmt* m_read = nullptr;
    sqlite3_stmt* m_write = nullptr;
    std::map<int, FieldType> m_fields;
    int m_recordCount = 0;
    int m_current = 0; // 0 when there is no record

    // Finalizing and closing null handles does nothing, so Close serves the empty state and a
    // half-built open alike; the reset leaves no dangling pointers.
    void Close() {
        sqlite3_finalize(m_read);
        sqlite3_finalize(m_write);
        sqlite3_close(m_db);
        *this = Database();
    }
};

std::mutex g_mutex;
Database g_database;

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v2(db, sql, -1, statement, nullptr) == SQLITE_OK;
}

// What went wrong in a locked section; raised only after the lock is let go, because the error box of
// a worker's runtime error is shown by the UI thread, which may itself be waiting for the lock.
struct Failure {
    Text message;
    explicit operator bool() const { return !message.empty(); }
};

Failure NotOpen() {
    return {"记录数据库尚未打开"};
}
Failure NoSuchField(int field) {
    return {"记录数据库中没有字段 " + ToText(static_cast<long long>(field))};
}
Failure WrongType(int field) {
    return {"记录数据库字段 " + ToText(static_cast<long long>(field)) + " 的值类型不符"};
}

// The type the open database declares for `field`.
Failure DeclaredType(int field, FieldType& type) {
    if (!g_database.m_db)
        return NotOpen();
    auto declared = g_database.m_fields.find(field);
    if (declared == g_database.m_fields.end())
        return NoSuchField(field);
    type = declared->second;
    return {};
}

Failure ReadLocked(int field, FieldValue& value) {
    FieldType type{};
    if (Failure failure = DeclaredType(field, type))
        return failure;
    // Default first: with no current record, or nothing stored, a numeric field reads 0 and a text
    // field the empty text.
    value = FieldValue{type, 0, {}};
    if (g_database.m_current == 0)
        return {};

    sqlite3_stmt* read = g_database.m_read;
    sqlite3_reset(read);
    sqlite3_bind_int(read, 1, g_database.m_current);
    sqlite3_bind_int(read, 2, field);
    if (sqlite3_step(read) == SQLITE_ROW) {
        int storage = sqlite3_column_type(read, 0);
        if (value.type == FieldType::String) {
            // A text ends at its first zero byte: kept in it, the byte would end a path built from
            // the text there, cutting off what the program appends ("_Square_0.png").
            if (auto* bytes = static_cast<const char*>(sqlite3_column_blob(read, 0)))
                value.text =
                    BytesToText(Bytes(bytes, static_cast<std::size_t>(sqlite3_column_bytes(read, 0))));
        } else if (storage == SQLITE_INTEGER) {
            // Stored numbers pass through StoredNumber again, so a value outside the field's range
            // saturates on read: 300 in a byte field reads 255, 3.7 in an int field reads 3.
            value.number = StoredNumber(value.type, static_cast<double>(sqlite3_column_int64(read, 0)));
        } else if (storage == SQLITE_FLOAT) {
            value.number = StoredNumber(value.type, sqlite3_column_double(read, 0));
        }
    }
    // Reset after the step as well as before, so the statement is not left mid-step between calls,
    // whichever branch ran.
    sqlite3_reset(read);
    return {};
}

Failure WriteLocked(int field, double number) {
    FieldType type{};
    if (Failure failure = DeclaredType(field, type))
        return failure;
    // A text field is refused before the record check, so the error shows even when the database
    // has no records.
    if (type == FieldType::String)
        return WrongType(field);
    // No current record: the write is dropped without an error.
    if (g_database.m_current == 0)
        return {};

    sqlite3_stmt* write = g_database.m_write;
    sqlite3_reset(write);
    sqlite3_bind_int(write, 1, g_database.m_current);
    sqlite3_bind_int(write, 2, field);
    // INSERT OR REPLACE on the (record, field) key overwrites any earlier value; the number is
    // converted first, so 3.9 into a short stores the integer 3, while into a float it stays a
    // real.
    double stored = StoredNumber(type, number);
    if (IsWholeType(type))
        sqlite3_bind_int64(write, 3, static_cast<sqlite3_int64>(stored));
    else
        sqlite3_bind_double(write, 3, stored);
    // A write that the file refuses (read-only, disk full) leaves the old value; the caller has no
    // way to hear of it, as with every write of this runtime.
    sqlite3_step(write);
    sqlite3_reset(write);
    return {};
}

// The record a move to `record` lands on; 0 without records.
int ClampedLocked(int record) {
    if (g_database.m_recordCount == 0)
        return 0;
    // Example: with 5 records, 9 lands on 5 and -2 on 1.
    return std::clamp(record, 1, g_database.m_recordCount);
}

void Raise(const Failure& failure) {
    if (failure)
        RaiseRuntimeError(failure.message);
}

} // namespace

bool DbOpen(const Text& path, const Text& password) {
    std::lock_guard lock(g_mutex);
    // The old database is closed before the new one is checked, so a failed open leaves none open.
    g_database.Close();

    // Built locally and moved into g_database only when every check and prepare succeeded.
    Database opened;
    opened.m_db = record_db::OpenKeyed(NativePath(path), password, false);
    if (!opened.m_db)
        return false;
    // A wrong password shows as a file that is no database at the first read.
    bool accepted = PassesQuickCheck(opened.m_db) && SchemaIsOurs(opened.m_db) &&
                    record_db::FieldRowsAreValid(opened.m_db) &&
                    ContentIsConsistent(opened.m_db, opened.m_recordCount);
    // Stays empty when any check refused, which the next test treats like a failed prepare.
    std::optional<std::map<int, FieldType>> fields;
    if (accepted)
        fields = LoadFields(opened.m_db);
    if (!fields ||
        !Prepare(opened.m_db, "SELECT value FROM field_values WHERE record = ?1 AND field = ?2",
                 &opened.m_read) ||
        !Prepare(opened.m_db, "INSERT OR REPLACE INTO field_values(record, field, value) VALUES(?1, ?2, ?3)",
                 &opened.m_write)) {
        opened.Close();
        return false;
    }
    opened.m_fields = std::move(*fields);
    opened.m_current = opened.m_recordCount > 0 ? 1 : 0;
    // A plain member copy: Database has no destructor, so the handles now belong to g_database
    // alone.
    g_database = std::move(opened);
    return true;
}

void DbClose() {
    std::lock_guard lock(g_mutex);
    g_database.Close();
}

bool DbIsOpen() {
    std::lock_guard lock(g_mutex);
    return g_database.m_db != nullptr;
}

int DbRecordCount() {
    std::lock_guard lock(g_mutex);
    return g_database.m_recordCount;
}

bool DbFirstRecord() {
    std::lock_guard lock(g_mutex);
    g_database.m_current = g_database.m_recordCount > 0 ? 1 : 0;
    return g_database.m_current == 1;
}

void DbGoTo(int record) {
    std::lock_guard lock(g_mutex);
    g_database.m_current = ClampedLocked(record);
}

int DbRecordNumber() {
    std::lock_guard lock(g_mutex);
    return g_database.m_current;
}

FieldValue DbReadField(int field) {
    FieldValue value;
    Failure failure;
    {
        std::lock_guard lock(g_mutex);
        failure = ReadLocked(field, value);
    }
    Raise(failure);
    return value;
}

double DbReadNumber(int field) {
    FieldValue value = DbReadField(field);
    // The type check runs after DbReadField has released the lock; a closed database or missing
    // field was already raised there.
    if (!value.IsNumber())
        Raise(WrongType(field));
    return value.number;
}

Text DbReadText(int field) {
    FieldValue value = DbReadField(field);
    if (value.IsNumber())
        Raise(WrongType(field));
    return value.text;
}

void DbWriteField(int field, double number) {
    Failure failure;
    {
        std::lock_guard lock(g_mutex);
        failure = WriteLocked(field, number);
    }
    Raise(failure);
}

FieldValue DbReadFieldOf(int record, int field) {
    FieldValue value;
    Failure failure;
    {
        std::lock_guard lock(g_mutex);
        g_database.m_current = ClampedLocked(record);
        failure = ReadLocked(field, value);
    }
    Raise(failure);
    return value;
}

double DbReadNumberOf(int record, int field) {
    FieldValue value = DbReadFieldOf(record, field);
    if (!value.IsNumber())
        Raise(WrongType(field));
    return value.number;
}

Text DbReadTextOf(int record, int field) {
    FieldValue value = DbReadFieldOf(record, field);
    if (value.IsNumber())
        Raise(WrongType(field));
    return value.text;
}

void DbWriteFieldOf(int record, int field, double number) {
    Failure failure;
    {
        std::lock_guard lock(g_mutex);
        g_database.m_current = ClampedLocked(record);
        failure = WriteLocked(field, number);
    }
    Raise(failure);
}

int DbClampRecord(int record) {
    std::lock_guard lock(g_mutex);
    return ClampedLocked(record);
}

} // namespace platform
