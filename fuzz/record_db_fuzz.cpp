// Opening a hero database downloaded from the cloud disk, and reading every declared field of its
// records. The input is the database as a plain SQLite file. It is copied into an encrypted one with
// sqlcipher_export (CHECK constraints ignored, so that rows breaking them come along) under a raw key,
// which skips the key derivation: the fuzzer reaches the tables instead of stopping at the cipher.

#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "support/fuzz_support.h"

#define SQLITE_HAS_CODEC 1
#include <algorithm>
#include <fstream>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string RawKey = "x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'";

bool Run(sqlite3* db, const char* sql, const std::vector<std::string>& values = {}) {
    sqlite3_stmt* statement = nullptr;
    bool ran = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ran && i < values.size(); ++i)
        ran = sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].c_str(), -1,
                                SQLITE_TRANSIENT) == SQLITE_OK;
    int step = ran ? sqlite3_step(statement) : SQLITE_ERROR;
    sqlite3_finalize(statement);
    return step == SQLITE_ROW || step == SQLITE_DONE;
}

bool Encrypt(const fs::path& plain, const fs::path& keyed) {
    sqlite3* db = nullptr;
    // The attached file is made through the main connection, which must be allowed to create it.
    bool copied = sqlite3_open_v2(plain.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                      SQLITE_OK &&
                  Run(db, "PRAGMA ignore_check_constraints = ON") &&
                  Run(db, "ATTACH DATABASE ?1 AS keyed KEY ?2", {keyed.string(), RawKey}) &&
                  // The export runs the file's own CREATE texts: they may attach nothing more.
                  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 1) >= 0 &&
                  Run(db, "SELECT sqlcipher_export('keyed')") && Run(db, "DETACH DATABASE keyed");
    sqlite3_close(db);
    return copied;
}

// The fields the file declares, read on a connection of our own.
std::vector<int> DeclaredFields(const fs::path& file) {
    std::vector<int> fields;
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_key(db, RawKey.data(), static_cast<int>(RawKey.size())) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT number FROM fields LIMIT 100", -1, &rows, nullptr) == SQLITE_OK)
        while (sqlite3_step(rows) == SQLITE_ROW)
            fields.push_back(sqlite3_column_int(rows, 0));
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path plain = fuzz::ScratchFolder() / "plain.db";
    const fs::path keyed = fuzz::ScratchFolder() / "sj.edb";
    fs::remove(keyed);
    std::ofstream(plain, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!Encrypt(plain, keyed) || !platform::DbOpen(platform::PathText(keyed), RawKey))
        return 0;
    const std::vector<int> fields = DeclaredFields(keyed);
    for (int record = 1; record <= std::min(platform::DbRecordCount(), 50); ++record) {
        platform::DbGoTo(record);
        FUZZ_CHECK(platform::DbRecordNumber() == record);
        for (int field : fields)
            platform::DbReadField(field);
    }
    platform::DbClose();
    return 0;
}
