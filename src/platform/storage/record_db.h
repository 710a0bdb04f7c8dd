#pragma once

// The record database: one password-protected file of numbered records whose fields are addressed by
// number, each field with a declared type. One cursor, shared by every thread; each call takes it
// whole. Reading or writing without an open database, or a field that does not exist, is a runtime
// error.
//
// The file is an SQLCipher database keyed with the password, holding exactly three tables:
//   fields(number, type)            one row per declared field; type is one of byte, short, int,
//                                   int64, float, double, text
//   records(number)                 the records, numbered 1 to n without gaps
//   field_values(record, field, value)
//                                   the stored values; numbers as SQLite integers or reals, texts as
//                                   BLOBs of GBK bytes, read up to their first zero byte; a value
//                                   not stored reads as 0 or the empty text
// The exact definitions are in record_db_schema.h. A file from the network is opened only when its
// schema is exactly this one (no trigger, view, index or table more) and its content agrees with it;
// nothing of the file ever becomes SQL.

#include "platform/text/text.h"

namespace platform {

// A text field is `String`: an enumerator named Text would shadow the Text type under -Wshadow.
enum class FieldType { Byte, Short, Int, Int64, Float, Double, String };

struct FieldValue {
    FieldType type = FieldType::Int;
    double number = 0; // the value of a numeric field
    Text text;         // the value of a text field

    bool IsNumber() const { return type != FieldType::String; }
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

// A field of a given record in one locked step, for threads that share the cursor: the record is made
// current as DbGoTo makes it and the field read or written before another thread can move the cursor,
// which then stays on that record. The same errors as the calls above.
FieldValue DbReadFieldOf(int record, int field);
double DbReadNumberOf(int record, int field);
Text DbReadTextOf(int record, int field);
void DbWriteFieldOf(int record, int field, double number);
// The record that DbGoTo(record) makes current: clamped to the existing records, 0 when there is none.
int DbClampRecord(int record);

} // namespace platform
