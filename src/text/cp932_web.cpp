#include "text/cp932.h"

#include <emscripten.h>

#include <array>
#include <cstdint>

// Through the browser's own decoder, read once into a table. Every browser
// reads "Shift_JIS" by the Encoding Standard's table, which is Windows's
// code page 932 with its NEC and IBM extensions; two things differ from
// what VELT takes elsewhere. Byte 0x80 reads as U+0080, which code page 932
// leaves without a character (cp932_win.cpp refuses Windows's stand-in for
// it too): refused. And bytes below 0x80 read as themselves, as on Windows
// (ICU rotates three control codes, which cp932_icu.cpp turns back).
//
// A browser encodes nothing but UTF-8, so encoding is the decoding turned
// round. Where several codes read as one character, the lowest is written,
// except that the NEC-selected IBM extension (leads 0xED and 0xEE) comes
// after IBM's own (0xFA-0xFC): what Windows writes, and what the Encoding
// Standard's own encoder would.

namespace velt::cp932 {
namespace {

constexpr char16_t kNone = 0xFFFF; // no character of code page 932 is U+FFFF

struct Tables
{
    bool valid = false;
    // One byte b at index b, two at lead << 8 | trail: every lead byte is
    // 0x81 or above, so the two never meet.
    std::array<char16_t, 0x10000> decode;
    // A character's one or two bytes, indexed the same way; kNone for none.
    std::array<char16_t, 0x10000> encode;
};

// Fills `table` (0x10000 units) as Tables::decode; false when the browser
// has no Shift_JIS decoder.
EM_JS(bool, readBrowserTable, (char16_t *table), {
    let decoder;
    try {
        decoder = new TextDecoder('shift_jis');
    } catch (e) {
        return false;
    }
    const out = HEAPU16.subarray(table >> 1, (table >> 1) + 0x10000);
    out.fill(0xFFFF);
    for (let b = 0; b < 0x100; ++b) {
        const one = decoder.decode(new Uint8Array([b]));
        if (one.length == 1 && one != '\uFFFD')
            out[b] = one.charCodeAt(0);
    }
    // Every lead byte with every trail byte from 0x40 on (below it a byte
    // only ever stands for itself), in one call: each pair followed by a line
    // break, which the decoder never takes as a trail byte. A pair without a
    // character reads as U+FFFD, or as more than one character.
    const leads = [];
    for (let lead = 0x81; lead < 0x100; ++lead) {
        if (lead <= 0x9F || lead >= 0xE0)
            leads.push(lead);
    }
    const pairs = new Uint8Array(leads.length * 0xC0 * 3);
    let at = 0;
    for (const lead of leads) {
        for (let trail = 0x40; trail < 0x100; ++trail) {
            pairs[at++] = lead;
            pairs[at++] = trail;
            pairs[at++] = 0x0A;
        }
    }
    const read = decoder.decode(pairs).split('\n');
    let k = 0;
    for (const lead of leads) {
        for (let trail = 0x40; trail < 0x100; ++trail, ++k) {
            if (read[k].length == 1 && read[k] != '\uFFFD')
                out[lead << 8 | trail] = read[k].charCodeAt(0);
        }
    }
    return true;
});

Tables readTables()
{
    Tables t;
    t.encode.fill(kNone);
    t.valid = readBrowserTable(t.decode.data());
    if (!t.valid)
        return t;
    t.decode[0x80] = kNone;
    for (unsigned b = 0; b < 0x100; ++b) {
        if (t.decode[b] != kNone)
            t.encode[t.decode[b]] = char16_t(b);
    }
    for (const bool necSelected : {false, true}) {
        for (unsigned code = 0x8100; code < 0x10000; ++code) {
            const unsigned lead = code >> 8;
            if ((lead == 0xED || lead == 0xEE) != necSelected)
                continue;
            const char16_t c = t.decode[code];
            if (c != kNone && t.encode[c] == kNone)
                t.encode[c] = char16_t(code);
        }
    }
    return t;
}

const Tables &tables()
{
    static const Tables t = readTables();
    return t;
}

} // namespace

bool available()
{
    return tables().valid;
}

std::optional<QString> decode(QByteArrayView bytes)
{
    const Tables &t = tables();
    if (!t.valid)
        return std::nullopt;
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        unsigned code = in[i++];
        if (isLeadByte(static_cast<unsigned char>(code))) {
            if (i == size)
                return std::nullopt;
            code = code << 8 | in[i++];
        }
        const char16_t c = t.decode[code];
        if (c == kNone)
            return std::nullopt;
        *out++ = QChar(c);
    }
    text.truncate(out - text.constData());
    return text;
}

std::optional<QByteArray> encode(QStringView text)
{
    const Tables &t = tables();
    if (!t.valid)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(2 * text.size());
    for (const QChar c : text) {
        const char16_t code = t.encode[c.unicode()];
        if (code == kNone)
            return std::nullopt;
        if (code > 0xFF)
            bytes.append(char(code >> 8));
        bytes.append(char(code & 0xFF));
    }
    return bytes;
}

} // namespace velt::cp932
