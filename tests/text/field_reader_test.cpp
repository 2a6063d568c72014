// The list reader, driven the way a tick drives it: through the loader, so
// every row here runs the one path that lists are read by.

#include "engine/phrase_list.h"
#include "text/cp932.h"
#include "text/errors.h"
#include "text/field_reader.h"
#include "support/text_bytes.h"

#include <QBuffer>
#include <QDir>
#include <QTest>

using velt::RuntimeError;
using velt::test::s;
using velt::test::sjis;
using velt::test::utf16;

namespace {

// Wraps the bytes in a read-only in-memory buffer and runs them through loadPhraseList under the
// name test.dat, which every error message in errors() must then contain. Entries are numbered
// from 1, so the loop runs from 1 up to and including count().
QStringList load(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const velt::PhraseList list = velt::loadPhraseList(buffer, QStringLiteral("test.dat"));
    QStringList entries;
    for (int i = 1; i <= list.count(); ++i)
        entries << list.entry(i).toString();
    return entries;
}

} // namespace

class FieldReaderTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs raw file bytes with the entries expected back. The rows where the bytes are
    // valid UTF-8 without a mark are read as code page 932, yet the UTF-8-without-a-mark rows
    // further down are read as UTF-8. Any change to encoding detection must keep both groups
    // passing.
    void fields_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("two lines, final break") << sjis(s(u"今日\r\n昨日\r\n")) << QStringList{s(u"今日"), s(u"昨日")};
        QTest::newRow("two lines, no final break") << sjis(s(u"今日\r\n昨日")) << QStringList{s(u"今日"), s(u"昨日")};
        QTest::newRow("leading spaces skipped, ideographic comma is text")
            << sjis(s(u"  朝、\r\n")) << QStringList{s(u"朝、")};
        // Every comma ends a field, so the two adjacent commas enclose an empty one: a, b, then
        // empty, then c.
        QTest::newRow("commas split, two in a row give an empty field")
            << QByteArray("a,b,,c\r\n") << QStringList{"a", "b", "", "c"};
        QTest::newRow("quoted field keeps its comma") << sjis(s(u"\"東京,大阪\"\r\n")) << QStringList{s(u"東京,大阪")};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("number-like text stays text") << QByteArray("007\r\n1e3\r\n") << QStringList{"007", "1e3"};

        // Where the run-time's syntax leaves a choice: what a user editing
        // the list in Notepad expects.
        QTest::newRow("blank lines and lines of blanks are passed over")
            << sjis(s(u"a\r\n\r\n  \t\u3000\r\nb\r\n\r\n")) << QStringList{"a", "b"};
        QTest::newRow("blanks around an unquoted field are dropped, inside kept")
            << sjis(s(u"\u3000花子 \u3000\t,山田\u3000太郎  \r\n")) << QStringList{s(u"花子"), s(u"山田\u3000太郎")};
        QTest::newRow("quotes keep their blanks") << QByteArray("\"  a b  \"\r\n") << QStringList{"  a b  "};
        QTest::newRow("quote inside an unquoted field is text")
            << QByteArray("say \"hi\" now,x\r\n") << QStringList{"say \"hi\" now", "x"};
        // Trace: "a,b" is quoted, and the c after its closing quote is appended to give a,bc. "d"
        // has its trailing blanks dropped, and e follows.
        QTest::newRow("text after a closing quote is kept, blanks dropped")
            << QByteArray("\"a,b\"c,\"d\"  ,e\r\n") << QStringList{"a,bc", "d", "e"};
        QTest::newRow("empty quoted field") << QByteArray("\"\"\r\nx\r\n") << QStringList{"", "x"};
        QTest::newRow("unclosed quote ends at the end of its line")
            << QByteArray("\"a,b\r\nc\r\n") << QStringList{"a,b", "c"};
        // Trace: the unclosed quote before a ends at CR LF, giving a. The quote before b ends at
        // the lone CR, giving b. c" is unquoted, so its quote is text, and LF ends it. The comma
        // yields an empty field, and the quote after it ends at CR, giving another empty field.
        // The last CR LF is a blank line and is passed over.
        QTest::newRow("no field ever holds a line break")
            << QByteArray("\"a\r\n\"b\rc\"\n,\"\r\r\n") << QStringList{"a", "b", "c\"", "", ""};
        QTest::newRow("comma before a line break gives an empty field")
            << QByteArray("a,\r\n") << QStringList{"a", ""};
        // Contrast with the two rows around it: a trailing comma at the very end of the file adds
        // nothing. A comma before a line break, or one followed only by blanks, adds an empty
        // field.
        QTest::newRow("comma at the end of the file gives none") << QByteArray("a,b,") << QStringList{"a", "b"};
        QTest::newRow("blanks after a last comma are one more field") << QByteArray("a, ") << QStringList{"a", ""};
        QTest::newRow("lone LF, lone CR and CR LF each end a line")
            << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
        // The limit itself is accepted; one character more raises error 14 in errors_data.
        QTest::newRow("entry of exactly the longest length")
            << QByteArray(velt::kMaxFieldLength, 'z') + "\r\n" << QStringList{QString(velt::kMaxFieldLength, u'z')};
        // The line holds 4500 bytes, but only the 4000 left after trimming count toward the limit.
        QTest::newRow("blanks around the longest entry do not count")
            << QByteArray(300, ' ') + QByteArray(4000, 'z') + QByteArray(200, ' ') + "\r\n" << QStringList{QString(4000, u'z')};
        // Each 𠮷 is a surrogate pair, so this field is twice kMaxFieldLength UTF-16 units long,
        // yet it passes. It also has no mark and no line break.
        QTest::newRow("the limit counts characters, not UTF-16 units")
            << s(u"𠮷").repeated(velt::kMaxFieldLength).toUtf8() << QStringList{s(u"𠮷").repeated(velt::kMaxFieldLength)};
        // Trailing blanks never count, however many there are. Compare "text after a long run of
        // blanks" in errors_data: there, blanks followed by more text do count.
        QTest::newRow("a megabyte of blanks after an entry") << "a" + QByteArray(1 << 20, ' ') + "\r\nb"
                                                            << QStringList{"a", "b"};

        // Code page 932: 0x5C is a backslash, trail byte 0x5C of 表 and ソ
        // is not, 0x8160 is U+FF5E, NEC specials decode.
        QTest::newRow("backslash, trail byte 0x5C")
            << QByteArray("C:\\x,\x95\x5C,\x83\x5C\r\n") << QStringList{"C:\\x", s(u"表"), s(u"ソ")};
        QTest::newRow("wave dash and NEC specials")
            << QByteArray("\x81\x60\x87\x40\x87\x54\xED\x40\r\n") << QStringList{s(u"\uFF5E①Ⅰ\u7E8A")};

        // Short code page 932 lists whose bytes are valid UTF-8 by accident.
        QTest::newRow("ﾃｽ, valid UTF-8 for ý") << sjis(s(u"ﾃｽ")) << QStringList{s(u"ﾃｽ")};
        QTest::newRow("ﾕｷ, valid UTF-8 for շ") << sjis(s(u"ﾕｷ\r\n")) << QStringList{s(u"ﾕｷ")};
        QTest::newRow("ﾎｰﾑｽ, valid UTF-8 for ΰѽ") << sjis(s(u"ﾎｰﾑｽ\r\n")) << QStringList{s(u"ﾎｰﾑｽ")};
        QTest::newRow("level-2 kanji, valid UTF-8 for 经]") << sjis(s(u"扈従\r\n")) << QStringList{s(u"扈従")};

        // Lists saved by today's editors.
        QTest::newRow("UTF-8 with a mark")
            << QByteArray("\xEF\xBB\xBF") + s(u"今日,𠮷野家\r\n").toUtf8() << QStringList{s(u"今日"), s(u"𠮷野家")};
        QTest::newRow("UTF-8 without a mark") << s(u"  朝、\n公園\n").toUtf8() << QStringList{s(u"朝、"), s(u"公園")};
        QTest::newRow("UTF-8 Japanese with an emoji") << s(u"宇宙人😀\n").toUtf8() << QStringList{s(u"宇宙人😀")};
        QTest::newRow("UTF-8 mark before ASCII") << QByteArray("\xEF\xBB\xBF" "a,b") << QStringList{"a", "b"};
        // Found by the fuzzer: only the first mark is the file's; the rest
        // are text, as any other character.
        QTest::newRow("four UTF-8 marks") << QByteArray("\xEF\xBB\xBF").repeated(4) << QStringList{QString(3, QChar(0xFEFF))};
        // The length 6 is given explicitly because of the NUL bytes. FF FE selects UTF-16 LE, the
        // second FF FE decodes as U+FEFF, and the a follows it.
        QTest::newRow("UTF-16 marks after the first")
            << QByteArray("\xFF\xFE\xFF\xFE" "a\0", 6) << QStringList{QChar(0xFEFF) + QString("a")};
        QTest::newRow("UTF-16 LE with a mark (Notepad's Unicode)")
            << "\xFF\xFE" + utf16(s(u"今日,𠮷\r\n昨日\r\n"), false) << QStringList{s(u"今日"), s(u"𠮷"), s(u"昨日")};
        QTest::newRow("UTF-16 BE with a mark") << "\xFE\xFF" + utf16(s(u"今日\r\n"), true) << QStringList{s(u"今日")};

        // Ctrl-Z, which older editors put at the end of a text.
        QTest::newRow("Ctrl-Z at the end") << QByteArray("\x8D\xA1\x93\xFA\r\n\x1A") << QStringList{s(u"今日")};
        QTest::newRow("code page 932 control bytes are themselves")
            << QByteArray("\x8D\xA1\x7F\r\n\x1A") << QStringList{s(u"今\x7F")};
        // Ctrl-Z followed only by line breaks counts as the end of the file. The comma therefore
        // sits at the end and adds no empty field, as in "comma at the end of the file gives
        // none".
        QTest::newRow("Ctrl-Z and line breaks at the end") << QByteArray("a,\x1A\r\n\r\n") << QStringList{"a"};
        // Ctrl-Z ends an unclosed quoted field the way the end of the file would.
        QTest::newRow("Ctrl-Z ending the last field") << QByteArray("a\r\n\"b\x1A") << QStringList{"a", "b"};
        // Every other control character is text, as the run-time reads it.
        QTest::newRow("control characters are text")
            << QByteArray("\x01" "ab\x07" "c,\x1B[0m\r\n") << QStringList{"\x01" "ab\x07" "c", "\x1B[0m"};
        // Ctrl-Z followed by more text is an ordinary character, even directly before a comma or a
        // line break.
        QTest::newRow("Ctrl-Z in the middle is text") << QByteArray("a\x1A\r\nb\x1A,\x1A\r\nc")
                                                      << QStringList{"a\x1A", "b\x1A", "\x1A", "c"};
    }

    void fields()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, fields);
        QCOMPARE(load(bytes), fields);
    }

    void piecesSplitAnywhereDecodeTheSame_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("code page 932") << "cp932";
        QTest::newRow("UTF-8") << "utf8";
        QTest::newRow("UTF-16 LE") << "utf16";
    }

    // The reader consumes its input in pieces, so this long text puts multibyte characters and
    // line breaks across piece boundaries. The 1992 entries stay under the 2000-field limit.
    void piecesSplitAnywhereDecodeTheSame()
    {
        // Many pieces, with two-byte characters, surrogate pairs and
        // CR LF pairs straddling every kind of boundary.
        QFETCH(QString, encoding);
        QString text;
        QStringList expected;
        for (int i = 0; i < 1990; ++i) {
            // 𠮷 is left out for code page 932, which cannot encode it.
            const QString entry = QStringLiteral("表ソ%1能%2").arg(i).arg(encoding == "cp932" ? "" : "𠮷");
            expected << entry;
            // Trace: when i % 3 is nonzero the entry ends with CR LF, otherwise with a comma. The
            // 0 to 6 blanks from i % 7 are trailing and are dropped.
            text += entry + QString(i % 7, u' ') + (i % 3 ? QStringLiteral("\r\n") : QStringLiteral(","));
        }
        // Blanks after a comma across several pieces, an empty field, and a
        // quoted entry of the longest length at the very end.
        text += QString(40000, u' ') + QStringLiteral("\r\n\"") + QString(velt::kMaxFieldLength, u'能') + u'"';
        // The final i, 1989, is a multiple of 3, so it ends with a comma. The 40000 blanks after
        // that comma therefore make the empty field expected here.
        expected << QString() << QString(velt::kMaxFieldLength, u'能');
        // UTF-16 gets a mark because unmarked UTF-16 is an error (see errors_data).
        const QByteArray bytes = encoding == "cp932" ? sjis(text)
            : encoding == "utf8"                     ? text.toUtf8()
                                                     : "\xFF\xFE" + utf16(text, false);
        QCOMPARE(load(bytes), expected);
    }

    // number is the RuntimeError number expected: 62 for the encoding and content rows, 14 for the
    // length rows, 9 for the count row. mentions are substrings the message must contain,
    // alongside test.dat.
    void errors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("mentions");

        QTest::newRow("invalid byte on line 3")
            << QByteArray("a\r\nb\r\nc\xFF\r\n") << 62 << QStringList{"3 行目", "Shift_JIS として"};
        QTest::newRow("truncated two-byte character")
            << QByteArray("a\r\n\x95") << 62 << QStringList{"2 行目", "保存し直して"};
        QTest::newRow("UTF-8 list with a mark broken further down")
            << "\xEF\xBB\xBF" + s(u"今日\r\nok\r\n").toUtf8() + "\x82\xA0\r\n" << 62
            << QStringList{"3 行目", "UTF-8 として"};
        QTest::newRow("binary file") << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10) << 62
                                     << QStringList{"1 行目", "NUL", "テキストファイルではない"};
        QTest::newRow("UTF-16 without a mark") << utf16(s(u"今日\r\n昨日\r\n"), false) << 62
                                               << QStringList{"UTF-16", "バイト順マーク"};
        QTest::newRow("NUL past the first piece") << "ok" + QByteArray("\r\n").repeated(9000) + '\0' << 62
                                                  << QStringList{"9001 行目", "NUL"};
        QTest::newRow("UTF-16 lone high surrogate") << "\xFF\xFE" + utf16(s(u"a\r\nb"), false) + "\x3D\xD8\r\0" << 62
                                                    << QStringList{"2 行目", "UTF-16 として"};
        QTest::newRow("UTF-16 lone low surrogate at the end") << "\xFE\xFF" + utf16(s(u"a\r\n"), true) + "\xDE\x00"
                                                              << 62 << QStringList{"2 行目", "UTF-16 として"};
        QTest::newRow("entry longer than the limit")
            << (QByteArray("ok\r\n") + QByteArray(velt::kMaxFieldLength + 1, 'x')) << 14 << QStringList{"2 番目", "2 行目"};
        QTest::newRow("a megabyte without a break") << QByteArray(1 << 20, 'y') << 14 << QStringList{"1 番目"};
        QTest::newRow("4097 characters outside the BMP")
            << s(u"𠮷").repeated(velt::kMaxFieldLength + 1).toUtf8() << 14 << QStringList{"1 番目"};
        // The 65536 blanks become part of the field once b follows them, which makes it too long.
        QTest::newRow("text after a long run of blanks") << "a" + QByteArray(1 << 16, ' ') + "b" << 14
                                                         << QStringList{"1 番目", "1 行目"};
        // "x," repeated 2001 times yields 2001 fields, and the 2001st raises error 9. With 2000
        // repeats the trailing comma adds nothing, so exactly 2000 are read (see
        // commaSeparatedListOfExactly2000EndingInAComma).
        QTest::newRow("2000 comma-separated entries and one more")
            << QByteArray("x,").repeated(2001) << 9 << QStringList{"2001 番目"};
    }

    void errors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, number);
        QFETCH(QStringList, mentions);
        try {
            load(bytes);
            QFAIL("no error raised");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.number(), number);
            // Appending to the fetched local list adds test.dat to the substrings every message
            // must contain.
            for (const QString &part : mentions << "test.dat")
                QVERIFY2(error.message().contains(part), qPrintable(error.message()));
        }
    }

    void commaSeparatedListOfExactly2000EndingInAComma()
    {
        QCOMPARE(load(QByteArray("x,").repeated(2000)).size(), 2000);
    }

    // Expects exactly five .dat files. Each is decoded on its own with the test's code page 932
    // table, and every loaded entry must be nonempty and appear in that text, with at least 40
    // entries per list.
    void sampleListsReadAsCodePage932()
    {
        const QDir lists(QStringLiteral(VELT_SOURCE_DIR "/data/lists"));
        const QStringList names = lists.entryList({"*.dat"});
        QCOMPARE(names.size(), 5);
        for (const QString &name : names) {
            QFile file(lists.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const QString text = *velt::test::Cp932Table::get().decode(bytes);
            const QStringList entries = load(bytes);
            QVERIFY2(entries.size() >= 40, qPrintable(name));
            for (const QString &entry : entries)
                QVERIFY2(!entry.isEmpty() && text.contains(entry), qPrintable(name + ": " + entry));
        }
    }

    // The device never ends, so only the field limit can stop the reading. Unbuffered keeps
    // QIODevice from reading ahead, so served counts only what the reader itself asked for, capped
    // at 256 KiB.
    void hugeFileStopsAtThe2001stField()
    {
        // 100 MB of short lines: the reading stops a piece or two after the
        // 2001st field.
        class EndlessLines : public QIODevice
        {
        public:
            qint64 served = 0;

        protected:
            qint64 readData(char *data, qint64 max) override
            {
                // Indexing by served + i keeps the "aa\n" pattern unbroken across calls, so each 3
                // bytes is one field and 2001 fields need only about 6 KB.
                for (qint64 i = 0; i < max; ++i)
                    data[i] = (served + i) % 3 == 2 ? '\n' : 'a';
                served += max;
                return max;
            }
            qint64 writeData(const char *, qint64) override { return -1; }
        } device;
        device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, velt::loadPhraseList(device, QStringLiteral("big.dat")));
        QVERIFY(device.served <= 256 * 1024);
    }
};

QTEST_GUILESS_MAIN(FieldReaderTest)
#include "field_reader_test.moc"
