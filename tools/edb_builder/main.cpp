// edb_builder DESCRIPTION.json OUTPUT.edb [PASSWORD]
//
// Writes a record database from a JSON description. Without PASSWORD on the command line the first
// line of standard input is the password, so that it need not appear in the process list.
//
// The description:
//   {
//     "fields":  { "1-2": "text", "3": "short", "25-34": "byte", ... },
//     "records": [ { "1": "a name", "3": 2, ... }, ... ]
//   }
// "fields" declares every field by number or by an inclusive range "first-last", with its type: byte,
// short, int, int64, float, double or text. "records" lists the records in order (record 1 first);
// each maps field numbers to a number (numeric fields) or a UTF-8 string (text fields, stored as GBK).
// Fields a record leaves out read as 0 or the empty text.

#include "platform/storage/record_db_builder.h"
#include "platform/storage/record_db_schema.h"
#include "platform/text/charset.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

using platform::FieldDeclaration;
using platform::RecordValues;

struct Description {
    std::vector<FieldDeclaration> fields;
    std::vector<RecordValues> records;
};

std::optional<int> FieldNumber(const QString& text) {
    bool ok = false;
    int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool ReadFields(const QJsonObject& object, Description& description, std::string& error) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        QStringList bounds = it.key().split('-');
        auto first = FieldNumber(bounds.front());
        auto last = bounds.size() == 2 ? FieldNumber(bounds.back()) : first;
        auto type = platform::record_db::TypeFromName(it.value().toString().toStdString());
        if (bounds.size() > 2 || !first || !last || *first > *last || !type) {
            error = "bad field declaration \"" + it.key().toStdString() + "\"";
            return false;
        }
        for (int number = *first; number <= *last; ++number)
            description.fields.push_back({number, *type});
    }
    return true;
}

bool ReadRecords(const QJsonArray& array, Description& description, std::string& error) {
    for (const QJsonValue& entry : array) {
        if (!entry.isObject()) {
            error = "record " + std::to_string(description.records.size() + 1) + " is not an object";
            return false;
        }
        RecordValues values;
        const QJsonObject record = entry.toObject();
        for (auto it = record.begin(); it != record.end(); ++it) {
            auto number = FieldNumber(it.key());
            if (!number || !(it.value().isDouble() || it.value().isString())) {
                error = "record " + std::to_string(description.records.size() + 1) + ": bad value for \"" +
                        it.key().toStdString() + "\"";
                return false;
            }
            if (it.value().isString())
                values[*number] = platform::Utf8ToGbkText(it.value().toString().toStdString());
            else
                values[*number] = it.value().toDouble();
        }
        description.records.push_back(std::move(values));
    }
    return true;
}

std::optional<Description> ReadDescription(const char* path, std::string& error) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = std::string("cannot read ") + path;
        return std::nullopt;
    }
    QJsonParseError parse;
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (!document.isObject()) {
        error = "not a JSON object: " + parse.errorString().toStdString();
        return std::nullopt;
    }
    Description description;
    QJsonObject root = document.object();
    if (!ReadFields(root.value("fields").toObject(), description, error) ||
        !ReadRecords(root.value("records").toArray(), description, error))
        return std::nullopt;
    return description;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s DESCRIPTION.json OUTPUT.edb [PASSWORD]\n", argv[0]);
        return 2;
    }
    std::string password;
    if (argc == 4)
        password = argv[3];
    else if (std::getline(std::cin, password) && !password.empty() && password.back() == '\r')
        password.pop_back();
    // The program's passwords are GBK texts like all its texts; the terminal speaks UTF-8.
    password = platform::Utf8ToGbkText(password);

    std::string error;
    auto description = ReadDescription(argv[1], error);
    if (!description || !platform::BuildRecordDatabase(argv[2], password, description->fields,
                                                       description->records, &error)) {
        std::fprintf(stderr, "edb_builder: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu fields, %zu records\n", argv[2], description->fields.size(),
                description->records.size());
    return 0;
}
