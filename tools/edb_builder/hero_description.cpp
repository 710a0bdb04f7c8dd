/*
 * Parses a JSON database description into a `Description`. `ReadFields` expands each field
 * declaration into one `FieldDeclaration` per number, and `ReadRecords` turns each record object
 * into `RecordValues`, in file order. Text values pass through the optional rewrite and are then
 * converted to GBK. The first problem found ends parsing with nullopt and a message in `error`.
 */
#include "hero_description.h"

#include "platform/storage/record_db_schema.h"
#include "platform/text/charset.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace edb {
namespace {

// Any key that is not a whole integer fails here, such as "" or "3a".
std::optional<int> FieldNumber(const QString& text) {
    bool ok = false;
    int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool ReadFields(const QJsonObject& object, Description& description, std::string& error) {
    // Declarations are expanded in `QJsonObject` key order, which is sorted as strings, so "25-34"
    // comes before "3". Overlapping ranges are not checked and add a number twice.
    for (auto it = object.begin(); it != object.end(); ++it) {
        // "25-34" declares 25 through 34, and "3" declares only 3. Both "3-" and "-3" leave an
        // empty bound, so they fail.
        QStringList bounds = it.key().split('-');
        auto first = FieldNumber(bounds.front());
        auto last = bounds.size() == 2 ? FieldNumber(bounds.back()) : first;
        auto type = platform::record_db::TypeFromName(it.value().toString().toStdString());
        // A type name that `TypeFromName` does not know is reported the same way as a malformed
        // range.
        if (bounds.size() > 2 || !first || !last || *first > *last || !type) {
            error = "bad field declaration \"" + it.key().toStdString() + "\"";
            return false;
        }
        for (int number = *first; number <= *last; ++number)
            description.fields.push_back({number, *type});
    }
    return true;
}

bool ReadRecords(const QJsonArray& array, const TextRewrite& rewrite, Description& description,
                 std::string& error) {
    for (const QJsonValue& entry : array) {
        if (!entry.isObject()) {
            // Record numbers in messages are 1-based: one more than the number of records already
            // accepted.
            error = "record " + std::to_string(description.records.size() + 1) + " is not an object";
            return false;
        }
        platform::RecordValues values;
        const QJsonObject record = entry.toObject();
        for (auto it = record.begin(); it != record.end(); ++it) {
            auto number = FieldNumber(it.key());
            // Only numbers and strings are accepted, so booleans, null, arrays and objects are all
            // errors. Keys are not checked against the declared fields.
            if (!number || !(it.value().isDouble() || it.value().isString())) {
                error = "record " + std::to_string(description.records.size() + 1) + ": bad value for \"" +
                        it.key().toStdString() + "\"";
                return false;
            }
            if (it.value().isString()) {
                const std::string text = it.value().toString().toStdString();
                // Any exception thrown by `rewrite` propagates out of `ReadDescription`. Keys such
                // as "3" and "03" map to the same number, and the later one in key order wins.
                values[*number] = platform::Utf8ToGbkText(rewrite ? rewrite(text) : text);
            } else {
                // Numbers are kept as double whatever type their field was declared with.
                values[*number] = it.value().toDouble();
            }
        }
        description.records.push_back(std::move(values));
    }
    return true;
}

} // namespace

std::optional<Description> ReadDescription(const std::filesystem::path& path, std::string& error,
                                           const TextRewrite& rewrite) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    QJsonParseError parse;
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    // This catches both a parse failure and valid JSON whose root is an array; in the array case
    // the parse error text is empty.
    if (!document.isObject()) {
        error = "not a JSON object: " + parse.errorString().toStdString();
        return std::nullopt;
    }
    Description description;
    QJsonObject root = document.object();
    // A missing "fields" or "records" member reads as empty, not as an error. Records are read
    // only if the fields were read successfully.
    if (!ReadFields(root.value("fields").toObject(), description, error) ||
        !ReadRecords(root.value("records").toArray(), rewrite, description, error))
        return std::nullopt;
    return description;
}

} // namespace edb
