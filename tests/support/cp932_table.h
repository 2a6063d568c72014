#pragma once

// Code page 932 as tests/data/cp932.txt writes it out (from Python's cp932
// codec, see tools/cp932-table/): the converters are held to it, and test
// fixtures and the fuzzer's plain reader convert through it, never through
// the converter under test.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace velt::test {

class Cp932Table
{
public:
    // The table, read once from the source tree.
    static const Cp932Table &get()
    {
        static const Cp932Table table(QStringLiteral(VELT_SOURCE_DIR "/tests/data/cp932.txt"));
        return table;
    }

    // The character one or two bytes stand for, if any.
    std::optional<char16_t> decodeOne(QByteArrayView bytes) const
    {
        const auto found = m_decode.constFind(key(bytes));
        return found == m_decode.cend() ? std::nullopt : std::optional<char16_t>(*found);
    }
    std::optional<QByteArray> encodeOne(char16_t c) const
    {
        const auto found = m_encode.constFind(c);
        return found == m_encode.cend() ? std::nullopt : std::optional<QByteArray>(*found);
    }

    // Whole texts, character by character; nothing when one does not convert.
    std::optional<QString> decode(QByteArrayView bytes) const
    {
        QString text;
        for (qsizetype i = 0; i < bytes.size();) {
            const auto lead = static_cast<unsigned char>(bytes[i]);
            const qsizetype length = (lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0 ? 2 : 1;
            if (i + length > bytes.size())
                return std::nullopt;
            const auto c = decodeOne(bytes.sliced(i, length));
            if (!c)
                return std::nullopt;
            text += QChar(*c);
            i += length;
        }
        return text;
    }
    std::optional<QByteArray> encode(QStringView text) const
    {
        QByteArray bytes;
        for (const QChar c : text) {
            const auto one = encodeOne(c.unicode());
            if (!one)
                return std::nullopt;
            bytes += *one;
        }
        return bytes;
    }

private:
    explicit Cp932Table(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            std::abort();
        }
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
            if (fields.size() != 3 || fields[0].startsWith('#'))
                continue;
            if (fields[0] == "d")
                m_decode.insert(key(QByteArray::fromHex(fields[1])), char16_t(fields[2].toUInt(nullptr, 16)));
            else if (fields[0] == "e")
                m_encode.insert(char16_t(fields[1].toUInt(nullptr, 16)), QByteArray::fromHex(fields[2]));
        }
    }

    // One byte as itself, two as 0x10000 + both: no two sequences share a key.
    static unsigned key(QByteArrayView bytes)
    {
        const auto b = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
        return bytes.size() == 1 ? b(0) : 0x10000u + (b(0) << 8 | b(1));
    }

    QHash<unsigned, char16_t> m_decode;
    QHash<char16_t, QByteArray> m_encode;
};

} // namespace velt::test
