#pragma once

#include <QString>

namespace velt {

// Ascii stands for "no byte has told yet": plain ASCII reads the same in every byte encoding.
enum class TextEncoding { Ascii, Cp932, Utf8, Utf16LE, Utf16BE };

// The encoding a byte-order mark at the start names, and its length; Ascii and 0 if none.
TextEncoding encodingFromByteOrderMark(QByteArrayView bytes, qsizetype *markLength);

// Code page 932 or UTF-8, for non-ASCII bytes without a mark. Valid in one only: that one.
// Valid in both (short code page 932 texts often are valid UTF-8 by accident, ﾃｽ reading as
// "ý"): UTF-8 only when its reading holds Japanese and fewer characters out of place than
// the code page 932 one. Valid in neither: Cp932, whose decoding then reports the line.
TextEncoding guessEncoding(QByteArrayView bytes);

// Whether NUL bytes at the start sit where UTF-16 puts ASCII's high byte: UTF-16 without its mark.
bool looksLikeUtf16(QByteArrayView start);

// How much of a file, from its first non-ASCII byte, decides between code page 932
// and UTF-8: a thousand characters tell as well as the whole file, and it is read every tick.
inline constexpr qsizetype kEncodingWindow = 4 * 1024;

// The length of `bytes` up to and including its last byte below 0x40 (which
// never begins or continues a character in code page 932 or UTF-8), or 0.
qsizetype cutAfterLastLowByte(QByteArrayView bytes);

// The first `limit` bytes, cut after their last byte below 0x40 if any: no character split.
QByteArrayView wholeCharactersWithin(QByteArrayView bytes, qsizetype limit);

// How many bytes a character takes in `encoding`, from its first byte.
qsizetype characterLength(unsigned char lead, TextEncoding encoding);

// Where `text` holds a surrogate without its partner, which no encoding can
// write (Qt would write "?", and its UTF-16 decoder lets one through); or size().
qsizetype firstUnpairedSurrogate(QStringView text);

// The text of UTF-8 bytes from which the file's own mark was taken off already:
// every U+FEFF in them is text, at their start too. What does not decode
// becomes U+FFFD.
QString decodeUtf8(QByteArrayView bytes);

// How many bytes at the start are whole characters that decode (code page 932 or UTF-8).
qsizetype validPrefix(QByteArrayView bytes, TextEncoding encoding);

} // namespace velt
