#pragma once

#include <QString>

namespace velt {

// Writes `text` and one further line break to `fileName` in the working folder, every line
// break as CR LF: in code page 932 whenever that can represent the text, otherwise UTF-8 with
// a byte-order mark, so nothing is turned into "?". The text goes into a new file that
// replaces the old one only once complete, so a folder that takes no new file refuses the
// save even where the old file is writable. A failure leaves the old file as it was and
// raises error 75 naming the file, in words the user can act on.
void writeLineFile(const QString &fileName, const QString &text);

// The bytes writeLineFile() would write.
QByteArray encodeLineFile(const QString &text);

} // namespace velt
