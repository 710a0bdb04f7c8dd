#pragma once

// The readable JSON description of a record database, as edb_builder and the demo's stand-in cloud
// disk read it:
//   {
//     "fields":  { "1-2": "text", "3": "short", "25-34": "byte", ... },
//     "records": [ { "1": "a name", "3": 2, ... }, ... ]
//   }
// "fields" declares every field by number or by an inclusive range "first-last", with its type: byte,
// short, int, int64, float, double or text. "records" lists the records in order (record 1 first);
// each maps field numbers to a number (numeric fields) or a UTF-8 string (text fields, stored as GBK).
// Fields a record leaves out read as 0 or the empty text.

#include "platform/storage/record_db_builder.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace edb {

struct Description {
    std::vector<platform::FieldDeclaration> fields;
    std::vector<platform::RecordValues> records;
};

// Gives the UTF-8 text to store for a text value of the file; it may throw.
using TextRewrite = std::function<std::string(const std::string& utf8)>;

// The description in `file`, each text value passed through `rewrite` when one is given; nullopt
// with `error` saying why when the file cannot be read or is not a description.
std::optional<Description> ReadDescription(const std::filesystem::path& file, std::string& error,
                                           const TextRewrite& rewrite = {});

} // namespace edb
