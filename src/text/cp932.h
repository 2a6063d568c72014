#pragma once

#include <QString>

#include <algorithm>
#include <optional>

namespace velt::cp932 {

// Code page 932 (the Windows variant of Shift_JIS): 0x5C is the backslash,
// 0x8160 is U+FF5E, and the NEC and IBM extensions decode. Both directions
// are strict: nothing is ever replaced by "?" or U+FFFD.

// Whether this build can convert code page 932 at all.
bool available();

// The text, or nothing when not valid code page 932; cut longer text after a byte below 0x40.
std::optional<QString> decode(QByteArrayView bytes);

// Whether `b` begins a two-byte character (or would: some begin none).
constexpr bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || b >= 0xE0;
}

// The bytes, or nothing when a character has no code in code page 932.
std::optional<QByteArray> encode(QStringView text);

// Characters code page 932 holds under another code point (editors on Linux
// or macOS write 〜 where Windows has ～): velt.txt writes them as code page
// 932's own rather than turning the whole file into UTF-8.
struct Alias
{
    char16_t from;
    char16_t to;
};
inline constexpr Alias kAliases[] = {
    {u'\u301C', u'\uFF5E'}, // 〜 wave dash: 0x8160
    {u'\u2212', u'\uFF0D'}, // − minus sign: 0x817C
    {u'\u2016', u'\u2225'}, // ‖ double vertical line: 0x8161
    {u'\u2014', u'\u2015'}, // — em dash: 0x815C
    {u'\u00A2', u'\uFFE0'}, // ¢: 0x8191
    {u'\u00A3', u'\uFFE1'}, // £: 0x8192
    {u'\u00AC', u'\uFFE2'}, // ¬: 0x81CA
};

constexpr bool isAlias(char16_t c)
{
    // Not std::ranges::any_of: emscripten 3.1.6's libc++ has no ranges.
    return std::any_of(std::begin(kAliases), std::end(kAliases), [c](const Alias &alias) { return alias.from == c; });
}

} // namespace velt::cp932
