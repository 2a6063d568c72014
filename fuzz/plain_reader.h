#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace velt::fuzz {

// The list reader's rules written as plainly as they can be: the whole file
// decoded first, then read one character at a time, with no pieces and no
// fast paths. Returns the fields, stopping after the one that makes
// `maxFields`, or raises the RuntimeError the real reader would.
//
// It shares no decoding with the reader: the byte-order mark, UTF-8 and
// UTF-16 are its own, code page 932 is the written-out table the converters
// are held to (tests/data/cp932.txt). What it does not check, because it
// asks the reader's own code: which of code page 932 and UTF-8 a file
// without a mark is read as (guessEncoding(), pinned by field_reader_test's
// rows and measured by tools/encoding-survey), whether NUL bytes at the
// start look like UTF-16 (looksLikeUtf16()), and the wording of the
// messages (read_errors).
QStringList readFieldsPlainly(QByteArrayView file, const QString &fileName, int maxFields);

// Loads `file` as a list through the real loader and through the plain
// reader, and says how they differ: the same entries, or the same error,
// give an empty text.
QString differenceFromPlainReader(QByteArrayView file);

} // namespace velt::fuzz
