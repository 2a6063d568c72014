#pragma once

#include <QString>

namespace velt {

// The encodings a list file may be saved in. Ascii stands for "no byte has
// told yet": plain ASCII reads the same in every one of the byte encodings.
enum class TextEncoding { Ascii, Cp932, Utf8, Utf16LE, Utf16BE };

// The encoding a byte-order mark at the start of `bytes` names, and its
// length; Ascii and 0 when there is none.
TextEncoding encodingFromByteOrderMark(QByteArrayView bytes, qsizetype *markLength);

// Code page 932 or UTF-8, for non-ASCII bytes without a mark. Valid in one
// only: that one. Valid in both (short code page 932 texts often are valid
// UTF-8 by accident, ﾃｽ reading as "ý"): UTF-8 only when its reading holds
// Japanese and fewer characters out of place than the code page 932 one.
// Valid in neither: Cp932, whose decoding then reports the line.
TextEncoding guessEncoding(QByteArrayView bytes);

// Whether NUL bytes in the start of a file sit where UTF-16 puts the high
// byte of ASCII characters: a UTF-16 file saved without its mark.
bool looksLikeUtf16(QByteArrayView start);

// How much of a file, from its first non-ASCII byte on, decides between
// code page 932 and UTF-8: a thousand characters or so tell as well as the
// whole file would, and it is looked at on every tick.
inline constexpr qsizetype kEncodingWindow = 4 * 1024;

// A byte below 0x40 never begins or continues a multi-byte character in code
// page 932 or UTF-8. The length of `bytes` up to and including its last such
// byte; 0 when there is none.
qsizetype cutAfterLastLowByte(QByteArrayView bytes);

// The first `limit` bytes of `bytes`, cut after their last byte below 0x40
// where they have one, so that no character is split.
QByteArrayView wholeCharactersWithin(QByteArrayView bytes, qsizetype limit);

// How many bytes a character takes in `encoding`, from its first byte.
qsizetype characterLength(unsigned char lead, TextEncoding encoding);

// Where `text` holds a surrogate without its partner, which no encoding can
// write (Qt would turn it into "?", and its UTF-16 decoder lets one through);
// text.size() when it holds none.
qsizetype firstUnpairedSurrogate(QStringView text);

// How many bytes at the start of `bytes` are whole characters that decode,
// in code page 932 or UTF-8.
qsizetype validPrefix(QByteArrayView bytes, TextEncoding encoding);

} // namespace velt
