#include "text/text_encoding.h"

#include "text/cp932.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace velt {
namespace {

// Enough text to tell the two readings apart; more would only cost time.
constexpr qsizetype kSampleSize = 2048;

bool isJapanese(char32_t c)
{
    return (c >= 0x3000 && c <= 0x30FF)     // CJK symbols and punctuation, kana
        || (c >= 0x31F0 && c <= 0x31FF)     // small katakana for Ainu
        || (c >= 0x3400 && c <= 0x4DBF)     // CJK extension A
        || (c >= 0x4E00 && c <= 0x9FFF)     // CJK ideographs
        || (c >= 0xF900 && c <= 0xFAFF)     // CJK compatibility ideographs
        || (c >= 0xFF00 && c <= 0xFFEF)     // full-width and half-width forms
        || c > 0xFFFF;                      // 𠮷, emoji
}

// Latin letters and the symbols of Western text (é, ©, €, ™) turn up in
// lists written in UTF-8, café beside カフェ, and tell nothing either way.
bool isWesternText(char32_t c)
{
    return (c >= 0xA0 && c <= 0xFF) || c == 0x20AC || c == 0x2122;
}

// Characters of the UTF-8 reading that a Japanese list would hardly hold:
// those code page 932 cannot write. Text that is really code page 932 often
// reads as simplified Chinese or rare ideographs in UTF-8 (扈従 as "经]").
int outOfPlaceInUtf8Reading(QStringView text, bool *holdsJapanese)
{
    int count = 0;
    for (const char32_t c : text.toUcs4()) {
        if (isJapanese(c))
            *holdsJapanese = true;
        if (c < 0x80 || c > 0xFFFF || cp932::isAlias(char16_t(c)) || isWesternText(c))
            continue;
        const char16_t unit = char16_t(c);
        if (!cp932::encode(QStringView(&unit, 1)))
            ++count;
    }
    return count;
}

// Characters UTF-8 text read as code page 932 is full of: level-2 kanji (every UTF-8
// ideograph's lead byte is one), user-defined characters, and half-width katakana
// right beside a two-byte character (the rest of a UTF-8 sequence).
int outOfPlaceInCp932Reading(QByteArrayView bytes)
{
    enum Kind { Single, HalfWidth, Double };
    std::vector<Kind> kinds;
    int count = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            kinds.push_back(Single);
        } else if (b >= 0xA1 && b <= 0xDF) {
            kinds.push_back(HalfWidth);
        } else {
            const unsigned code = i + 1 < bytes.size() ? (b << 8) | static_cast<unsigned char>(bytes[i + 1]) : 0;
            if ((code >= 0x989F && code <= 0xEAA4) || (code >= 0xF040 && code <= 0xF9FC))
                ++count;
            kinds.push_back(Double);
            ++i;
        }
    }
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (kinds[k] == HalfWidth
            && ((k > 0 && kinds[k - 1] == Double) || (k + 1 < kinds.size() && kinds[k + 1] == Double)))
            ++count;
    }
    return count;
}

} // namespace

TextEncoding encodingFromByteOrderMark(QByteArrayView bytes, qsizetype *markLength)
{
    struct Mark
    {
        QByteArrayView bytes;
        TextEncoding encoding;
    };
    static constexpr Mark kMarks[] = {
        {"\xEF\xBB\xBF", TextEncoding::Utf8},
        {"\xFF\xFE", TextEncoding::Utf16LE},
        {"\xFE\xFF", TextEncoding::Utf16BE},
    };
    for (const Mark &mark : kMarks) {
        if (bytes.startsWith(mark.bytes)) {
            *markLength = mark.bytes.size();
            return mark.encoding;
        }
    }
    *markLength = 0;
    return TextEncoding::Ascii;
}

// What the rule buys, measured by tools/encoding-survey (words from Debian's
// mecab-ipadic, 5,000 seeded files a row through the real reader): files
// misread (loaded without an error, but as other text) when valid UTF-8
// always wins, and with this rule:
//
//   words                        saved in  entries        UTF-8 wins  this rule
//   common                       cp932     1              3           0
//   rare (level-2 kanji)         cp932     1              98          6
//   half-width katakana (2-4)    cp932     1              460         0
//   beside ASCII (東京2020)      cp932     1              63          8
//   every set                    utf8      1              0           0
//   every set                    both      2, 3, 5, 10    0           0
//
// The misreads left are one-entry files of a level-2 kanji followed by a
// character whose trail byte is ASCII (騾馬 read as 途n).
TextEncoding guessEncoding(QByteArrayView bytes)
{
    if (!bytes.isValidUtf8())
        return TextEncoding::Cp932;
    if (!cp932::decode(bytes))
        return TextEncoding::Utf8;
    const QByteArrayView start = wholeCharactersWithin(bytes, kSampleSize);
    bool holdsJapanese = false;
    const int utf8Odd = outOfPlaceInUtf8Reading(decodeUtf8(start), &holdsJapanese);
    if (holdsJapanese && utf8Odd < outOfPlaceInCp932Reading(start))
        return TextEncoding::Utf8;
    return TextEncoding::Cp932;
}

qsizetype cutAfterLastLowByte(QByteArrayView bytes)
{
    qsizetype cut = bytes.size();
    while (cut > 0 && static_cast<unsigned char>(bytes[cut - 1]) >= 0x40)
        --cut;
    return cut;
}

QByteArrayView wholeCharactersWithin(QByteArrayView bytes, qsizetype limit)
{
    if (bytes.size() <= limit)
        return bytes;
    const QByteArrayView first = bytes.first(limit);
    const qsizetype cut = cutAfterLastLowByte(first);
    return cut > 0 ? first.first(cut) : first;
}

qsizetype characterLength(unsigned char lead, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp932:
        return cp932::isLeadByte(lead) ? 2 : 1;
    case TextEncoding::Utf8:
        return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return 2;
    default:
        return 1;
    }
}

qsizetype firstUnpairedSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        if (c.isLowSurrogate() || i + 1 == text.size() || !text[i + 1].isLowSurrogate())
            return i;
        ++i;
    }
    return text.size();
}

bool looksLikeUtf16(QByteArrayView start)
{
    qsizetype nulsAt[2] = {0, 0};
    bool lineBreakAt[2] = {false, false}; // CR or LF next to a NUL, by the NUL's parity
    for (qsizetype i = 0; i + 1 < start.size(); i += 2) {
        const char a = start[i];
        const char b = start[i + 1];
        nulsAt[0] += a == '\0';
        nulsAt[1] += b == '\0';
        lineBreakAt[0] |= a == '\0' && (b == '\r' || b == '\n');
        lineBreakAt[1] |= b == '\0' && (a == '\r' || a == '\n');
    }
    for (int high = 0; high < 2; ++high) {
        const qsizetype units = start.size() / 2;
        if (nulsAt[high] > 0 && nulsAt[1 - high] == 0 && (lineBreakAt[high] || nulsAt[high] * 4 >= units))
            return true;
    }
    return false;
}

// QString::fromUtf8 is Qt's fastest UTF-8 decoder (a QStringDecoder took 40 %
// longer over a whole list), but drops a mark at the start of what it is given.
QString decodeUtf8(QByteArrayView bytes)
{
    qsizetype marks = 0;
    while (bytes.sliced(3 * marks).startsWith("\xEF\xBB\xBF"))
        ++marks;
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(bytes.sliced(3 * marks));
}

qsizetype validPrefix(QByteArrayView bytes, TextEncoding encoding)
{
    const auto valid = [encoding](QByteArrayView run) {
        return encoding == TextEncoding::Utf8 ? run.isValidUtf8() : cp932::decode(run).has_value();
    };
    if (valid(bytes))
        return bytes.size();
    // Where each character ends, by its first byte; then the longest run of
    // whole characters that decodes, found by halving.
    QList<qsizetype> ends;
    for (qsizetype i = 0; i < bytes.size();)
        ends.append(i = std::min(bytes.size(), i + characterLength(static_cast<unsigned char>(bytes[i]), encoding)));
    qsizetype good = 0;          // characters known to decode
    qsizetype bad = ends.size(); // characters known not to
    while (bad - good > 1) {
        const qsizetype mid = (good + bad) / 2;
        (valid(bytes.first(ends[mid - 1])) ? good : bad) = mid;
    }
    return good == 0 ? 0 : ends[good - 1];
}

} // namespace velt
