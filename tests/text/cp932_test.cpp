// Code page 932 as every build converts it: Linux through ICU, Windows
// through the system. Both must accept and refuse exactly the same bytes and
// characters, or a list that loads on one fails on the other and velt.txt
// differs between them.

#include "text/cp932.h"
#include "text/text_encoding.h"
#include "support/cp932_table.h"
#include "support/text_bytes.h"

#include <QTest>

using velt::test::s;

class Cp932Test : public QObject
{
    Q_OBJECT

private slots:
    // Checks that this build's converter for the code page could be set up at all.
    void available() { QVERIFY(velt::cp932::available()); }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");

        QTest::newRow("nothing") << QByteArray() << true << QString();
        // Bytes below 0x80 decode as ASCII, with backslash and tilde unchanged.
        QTest::newRow("backslash and tilde are themselves") << QByteArray("C:\\x~") << true << "C:\\x~";
        QTest::newRow("control bytes are themselves") << QByteArray("\x1A\x1C\x7F") << true << "\x1A\x1C\x7F";
        // A second byte of 0x5C belongs to the two-byte character and is not a backslash.
        QTest::newRow("trail byte 0x5C") << QByteArray("\x95\x5C\x83\x5C") << true << s(u"表ソ");
        QTest::newRow("wave dash is the full-width tilde") << QByteArray("\x81\x60") << true << s(u"\uFF5E");
        QTest::newRow("half-width katakana") << QByteArray("\xB1\xDF") << true << s(u"ｱﾟ");
        QTest::newRow("NEC special") << QByteArray("\x87\x40\x87\x54") << true << s(u"①Ⅰ");
        QTest::newRow("NEC-selected IBM extension") << QByteArray("\xED\x40\xEE\xEF") << true << s(u"\u7E8Aⅰ");
        QTest::newRow("IBM extension") << QByteArray("\xFA\x40\xFA\x5C") << true << s(u"ⅰ\u7E8A");
        QTest::newRow("user-defined area") << QByteArray("\xF0\x40\xF9\xFC") << true << s(u"\uE000\uE757");

        // One bad byte refuses the whole input, and the valid "a" before it is not returned
        // either. validPrefix gives that part.
        QTest::newRow("0x80 alone") << QByteArray("a\x80") << false << QString();
        QTest::newRow("0xA0 alone") << QByteArray("\xA0") << false << QString();
        QTest::newRow("0xFD alone") << QByteArray("\xFD") << false << QString();
        QTest::newRow("0xFF alone") << QByteArray("\xFF") << false << QString();
        QTest::newRow("0x80 after half-width katakana") << QByteArray("\xA1\x80") << false << QString();
        QTest::newRow("lead byte at the end") << QByteArray("a\x82") << false << QString();
        // The lead byte claims the next byte even when it is a control byte, so the line ending is
        // not read on its own and the input is refused.
        QTest::newRow("lead byte before a control byte") << QByteArray("\x82\x0D\x0A") << false << QString();
        QTest::newRow("unassigned code") << QByteArray("\x85\x40") << false << QString();
    }

    // The expected text is compared only for valid rows, since invalid rows carry an empty
    // placeholder.
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        const std::optional<QString> decoded = velt::cp932::decode(bytes);
        QCOMPARE(decoded.has_value(), valid);
        if (valid)
            QCOMPARE(*decoded, text);
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("nothing") << QString() << true << QByteArray();
        // A "?" in the text is encoded like any other character. Encoding never substitutes one
        // for a character it cannot hold.
        QTest::newRow("a question mark of the text's own") << "?" << true << QByteArray("?");
        QTest::newRow("control codes are themselves") << "\x1A\x1C\x7F" << true << QByteArray("\x1A\x1C\x7F");
        QTest::newRow("kana and kanji") << s(u"あア表") << true << QByteArray("\x82\xA0\x83\x41\x95\x5C");
        // Code page 932 holds some characters twice; Windows writes the
        // JIS X 0208 code, then NEC's row 13, then IBM's extension.
        QTest::newRow("≒ ∵ ¬ take the JIS X 0208 code")
            << s(u"≒∵\uFFE2") << true << QByteArray("\x81\xE0\x81\xE6\x81\xCA");
        // This character also has a code in IBM's extension, but encoding prefers NEC's row 13.
        QTest::newRow("Ⅰ takes NEC's row 13") << s(u"Ⅰ") << true << QByteArray("\x87\x54");
        QTest::newRow("ⅰ and 纊 take IBM's extension") << s(u"ⅰ\u7E8A") << true << QByteArray("\xFA\x40\xFA\x5C");
        QTest::newRow("user-defined character") << s(u"\uE000") << true << QByteArray("\xF0\x40");

        // No look-alike, no "?": such text goes out as UTF-8 instead.
        QTest::newRow("yen sign, not a backslash") << s(u"¥") << false << QByteArray();
        // Any single character outside the code page makes the whole text fail, not just that
        // character.
        QTest::newRow("é, not e") << s(u"café") << false << QByteArray();
        QTest::newRow("wave dash U+301C") << s(u"〜") << false << QByteArray();
        // A character beyond the BMP is a surrogate pair of two UTF-16 units, and neither unit
        // encodes.
        QTest::newRow("character beyond the BMP") << s(u"𠮷") << false << QByteArray();
        QTest::newRow("lone surrogate") << s(u"a\xD800") << false << QByteArray();
        QTest::newRow("U+0080") << s(u"\u0080") << false << QByteArray();
        // Private-use characters that a converter maps one way only are refused, so that whatever
        // encodes also decodes back to the same text.
        QTest::newRow("private use written as № one way") << s(u"\uF86F") << false << QByteArray();
        QTest::newRow("private use written as 0xA0 one way") << s(u"\uF8F0") << false << QByteArray();
    }

    void encode()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> encoded = velt::cp932::encode(text);
        QCOMPARE(encoded.has_value(), valid);
        if (valid)
            QCOMPARE(*encoded, bytes);
    }

    void validPrefix_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("prefix");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("all of it") << QByteArray("a\x82\xA0z") << 4;
        // The prefix stops before 0x80, and the valid "z" after it is not counted.
        QTest::newRow("up to a byte without a character") << QByteArray("ab\x82\xA0\x80z") << 4;
        QTest::newRow("up to a cut-off character") << QByteArray("a\x82\xA0\x82") << 3;
        // An invalid code at the start gives 0 even though valid ASCII follows.
        QTest::newRow("nothing before an unassigned code") << QByteArray("\x85\x40" "abc") << 0;
    }

    void validPrefix()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, prefix);
        QCOMPARE(velt::validPrefix(bytes, velt::TextEncoding::Cp932), prefix);
    }

    // The whole code page, range by range, against the written-out table
    // (tests/data/cp932.txt): every sequence of one or two bytes, every
    // character of the Basic Multilingual Plane.
    void wholeCodePage_data()
    {
        // One row per range, so a failure names its range and each range is checked as its own
        // test row.
        QTest::addColumn<bool>("decoding");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("bytes below 0x80") << true << 0x00 << 0x7F;
        QTest::newRow("lead 0x80-0x84: symbols, kana, Greek, Cyrillic") << true << 0x80 << 0x84;
        QTest::newRow("lead 0x85-0x87: NEC specials") << true << 0x85 << 0x87;
        QTest::newRow("lead 0x88-0x9F: kanji") << true << 0x88 << 0x9F;
        QTest::newRow("lead 0xA0-0xDF: half-width katakana") << true << 0xA0 << 0xDF;
        QTest::newRow("lead 0xE0-0xEC: kanji") << true << 0xE0 << 0xEC;
        QTest::newRow("lead 0xED-0xEF: NEC-selected IBM extension") << true << 0xED << 0xEF;
        QTest::newRow("lead 0xF0-0xF9: user-defined") << true << 0xF0 << 0xF9;
        QTest::newRow("lead 0xFA-0xFF: IBM extension") << true << 0xFA << 0xFF;
        QTest::newRow("U+0000-U+2FFF") << false << 0x0000 << 0x2FFF;
        QTest::newRow("U+3000-U+33FF") << false << 0x3000 << 0x33FF;
        QTest::newRow("U+3400-U+D7FF") << false << 0x3400 << 0xD7FF;
        QTest::newRow("U+E000-U+F8FF") << false << 0xE000 << 0xF8FF;
        QTest::newRow("U+F900-U+FFFF") << false << 0xF900 << 0xFFFF;
    }

    void wholeCodePage()
    {
        QFETCH(bool, decoding);
        QFETCH(int, first);
        QFETCH(int, last);
        const velt::test::Cp932Table &table = velt::test::Cp932Table::get();
        QStringList differences;
        // Renders the optional's raw storage as hex: UTF-16 units in memory order for a QString,
        // bytes for a QByteArray, and "-" for no value.
        const auto hex = [](const auto &value) {
            return value ? QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char *>(value->data()),
                                                                       value->size() * sizeof(*value->data()))
                                                   .toHex())
                         : QStringLiteral("-");
        };
        // Stops after ten differences so the failure message stays readable.
        for (int i = first; i <= last && differences.size() < 10; ++i) {
            if (!decoding) {
                const char16_t unit = char16_t(i);
                const std::optional<QByteArray> got = velt::cp932::encode(QStringView(&unit, 1));
                // Lone surrogates are left out here; the lone-surrogate row of encode covers them.
                if (!QChar::isSurrogate(unit) && got != table.encodeOne(unit))
                    differences << QStringLiteral("U+%1 encodes to %2, not %3")
                                       .arg(i, 4, 16, QLatin1Char('0'))
                                       .arg(hex(got), hex(table.encodeOne(unit)));
                continue;
            }
            // Trail -1 stands for the single byte alone. Leads below 0x80 try only that, while
            // other leads also try all 256 trail bytes. For example, i = 0x82 gives 257 inputs.
            for (int trail = -1; trail <= (i < 0x80 ? -1 : 0xFF); ++trail) {
                const char pair[] = {char(i), char(trail)};
                const QByteArrayView bytes(pair, trail < 0 ? 1 : 2);
                const std::optional<QString> got = velt::cp932::decode(bytes);
                // Both sides decode the whole input. The table splits by lead-byte range, so a
                // one-byte character followed by a byte counts as two characters on both sides.
                if (got != table.decode(bytes))
                    differences << QStringLiteral("%1 decodes to %2, not %3")
                                       .arg(QLatin1String(bytes.toByteArray().toHex()), hex(got),
                                            hex(table.decode(bytes)));
            }
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(Cp932Test)
#include "cp932_test.moc"
