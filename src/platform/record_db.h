#pragma once

// The record database: one password-protected file of numbered records whose fields are addressed by
// number, each field with a declared type. One cursor, shared by every thread; each call takes it
// whole. Reading or writing without an open database, or a field that does not exist, is a runtime
// error.

#include "platform/text.h"

namespace platform {

enum class FieldType { Byte, Short, Int, Int64, Float, Double, Text };

struct FieldValue {
    FieldType type = FieldType::Int;
    double number = 0; // the value of a numeric field
    Text text;         // the value of a text field

    bool IsNumber() const { return type != FieldType::Text; }
};

// Opens the file with its password and puts the cursor on record 1. A file that is not ours (wrong
// password, damaged, another schema) is refused. Opening closes a database opened before.
bool DbOpen(const Text& path, const Text& password);
void DbClose();
bool DbIsOpen();

int DbRecordCount();
// Moves to record 1; false when there is none.
bool DbFirstRecord();
// Moves to record n, clamped to the existing records.
void DbGoTo(int record);
int DbRecordNumber();

FieldValue DbReadField(int field);
// The number of a numeric field; a text field is a runtime error.
double DbReadNumber(int field);
// The text of a text field; a numeric field is a runtime error.
Text DbReadText(int field);
// Writes a number into a numeric field, stored in the field's declared type.
void DbWriteField(int field, double number);

} // namespace platform
