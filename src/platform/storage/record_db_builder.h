#pragma once

// Makes a record database file (layout in record_db.h) from declared fields and records: for the
// builder tool, for whoever publishes a database, and for tests that need one.

#include "platform/storage/record_db.h"

#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct FieldDeclaration {
    int number = 0; // 1 to 100000
    FieldType type = FieldType::Int;
};

// One record's values by field number: a number for a numeric field (stored in the field's type), a
// GBK text for a text field. Fields left out read as 0 or the empty text.
using RecordValues = std::map<int, std::variant<double, Text>>;

// Writes the file at `path`, replacing what stands there; records are numbered from 1 in the order
// given. False when a declaration or a value does not fit, or the file cannot be written; then
// nothing new stands at `path`, and `error` (when given) says why in plain ASCII.
bool BuildRecordDatabase(const std::filesystem::path& path, const Text& password,
                         const std::vector<FieldDeclaration>& fields,
                         const std::vector<RecordValues>& records, std::string* error = nullptr);

} // namespace platform
