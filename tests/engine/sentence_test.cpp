/*
 * Tests how sentences are drawn and filled in. pickIndex turns one generator value into a 1-based
 * index. pickSentence draws the five indices of a sentence from a RandomSource in a fixed order.
 * composeSentence fills the sentence from a PhraseBank loaded from five list files. Every fresh
 * RandomSource starts from the same state, so the exact picks can be traced by hand from its first
 * values. Tests that draw thousands of times check instead the range of each index and the set of
 * sentences that can appear.
 */
#include "engine/sentence.h"
#include "text/errors.h"
#include "support/list_dir.h"

#include <QSet>
#include <QTest>

using velt::PhraseBank;
using velt::RandomSource;
using velt::SentencePick;
using velt::test::ListDir;

namespace {

// Writes each list under the file name the loader reads for that slot, then loads the whole bank
// while the directory still exists. The argument order (when, who, with whom, where, what) is
// fixed by those file names.
PhraseBank bankOf(const QStringList &when, const QStringList &who, const QStringList &withWhom,
                  const QStringList &where, const QStringList &what)
{
    ListDir dir;
    dir.writeLines("itu.dat", when);
    dir.writeLines("dare1.dat", who);
    dir.writeLines("dare2.dat", withWhom);
    dir.writeLines("doko.dat", where);
    dir.writeLines("nani.dat", what);
    return velt::loadPhraseBank();
}


} // namespace

class SentenceTest : public QObject
{
    Q_OBJECT

private slots:
    void pickIndexStaysInRange_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty list always gives 1") << 0;
        QTest::newRow("one entry") << 1;
        QTest::newRow("two entries") << 2;
        QTest::newRow("odd size") << 7;
        QTest::newRow("full list") << velt::kListCapacity;
    }

    // The 200000 draws check the range 1..max(count, 1) and are also taken as enough to hit every
    // index, including for a full list.
    void pickIndexStaysInRange()
    {
        QFETCH(int, count);
        RandomSource random;
        QSet<int> seen;
        for (int i = 0; i < 200000; ++i) {
            const int index = velt::pickIndex(count, random);
            QVERIFY(index >= 1 && index <= std::max(count, 1));
            seen.insert(index);
        }
        // Every index turns up: the draw is uniform over 1..count.
        QCOMPARE(seen.size(), std::max(count, 1));
    }

    void pickIndexFollowsTheGenerator()
    {
        // r = 0.7055475, 0.533424, 0.5795186: 1 + floor(10 r) = 8, 6, 6.
        RandomSource random;
        QCOMPARE(velt::pickIndex(10, random), 8);
        QCOMPARE(velt::pickIndex(10, random), 6);
        QCOMPARE(velt::pickIndex(10, random), 6);
    }

    void twoPersonsAreAlwaysDifferent()
    {
        // With two persons, the only pairs of distinct indices are 1 and 2 in either order.
        const PhraseBank bank = bankOf({"昨日"}, {"太郎", "花子"}, {"次郎", "三郎"}, {"公園"}, {"踊った"});
        RandomSource random;
        QSet<QString> sentences;
        for (int i = 0; i < 500; ++i) {
            const SentencePick pick = velt::pickSentence(bank, random);
            QVERIFY(pick.who != pick.with);
            QVERIFY((pick.who == 1 && pick.with == 2) || (pick.who == 2 && pick.with == 1));
            sentences.insert(velt::composeSentence(bank, pick));
        }
        // "with" is drawn over dare1.dat but looked up in dare2.dat.
        QCOMPARE(sentences, (QSet<QString>{"昨日、太郎と三郎が公園で踊った", "昨日、花子と次郎が公園で踊った"}));
    }

    void withWhomListOfAnotherLength_data()
    {
        QTest::addColumn<QStringList>("withWhom");
        QTest::addColumn<QSet<QString>>("middles");
        // Only "X" fills with-whom index 1. A (index 1) is always paired with index 2 or 3, so it
        // only ever shows an empty name. B and C sometimes draw index 1.
        QTest::newRow("shorter: beyond its count is empty")
            << QStringList{"X"} << QSet<QString>{"BとXが", "CとXが", "Aとが", "Bとが", "Cとが"};
        // The with index is drawn over the three who entries, so only X, Y and Z can appear, and
        // never the entry at the same index as the person.
        QTest::newRow("longer: its extra entries never appear")
            << QStringList{"X", "Y", "Z", "never1", "never2"}
            << QSet<QString>{"AとYが", "AとZが", "BとXが", "BとZが", "CとXが", "CとYが"};
    }

    void withWhomListOfAnotherLength()
    {
        QFETCH(QStringList, withWhom);
        QFETCH(QSet<QString>, middles);
        const PhraseBank bank = bankOf({"t"}, {"A", "B", "C"}, withWhom, {"p"}, {"v"});
        RandomSource random;
        QSet<QString> seen;
        for (int i = 0; i < 2000; ++i) {
            const QString sentence = velt::composeSentence(bank, velt::pickSentence(bank, random));
            // For when = "t", the sentence "t、BとXがpでv" has が at index 5, so mid(2, 4) gives
            // "BとXが": the who and with part up to and including が.
            seen.insert(sentence.mid(2, sentence.indexOf(u'が') - 1));
        }
        QCOMPARE(seen, middles);
    }

    void emptyListsLeaveTheParticles()
    {
        const PhraseBank bank = bankOf({}, {"太郎", "花子"}, {"次郎", "三郎"}, {}, {});
        RandomSource random;
        const QString sentence = velt::composeSentence(bank, velt::pickSentence(bank, random));
        // The empty when, where and what lists still get index 1, which composes as empty text.
        // Only the fixed particles stay around the two names.
        QVERIFY2(sentence.startsWith("、") && sentence.endsWith("がで"), qPrintable(sentence));
    }

    void entriesAreInsertedVerbatim()
    {
        // The loader drops the enclosing double quotes of the when entry but keeps the spaces
        // inside. Markup, ampersands and leading zeros pass through unchanged.
        const PhraseBank bank = bankOf({"\"  朝 \""}, {"a&b", "<b>x</b>"}, {"c", "d"}, {"007"}, {"!?"});
        // Fields in the order when, who, with, where, what. Who 2 is looked up in dare1.dat and
        // with 1 in dare2.dat, giving "<b>x</b>" and "c".
        const SentencePick pick{1, 2, 1, 1, 1};
        QCOMPARE(velt::composeSentence(bank, pick), QStringLiteral("  朝 、<b>x</b>とcが007で!?"));
    }

    void tooFewPersonsIsAnErrorNotAHang_data()
    {
        QTest::addColumn<QStringList>("who");
        QTest::newRow("empty who list") << QStringList{};
        QTest::newRow("one person") << QStringList{"太郎"};
    }

    // With fewer than two persons, no two different persons exist, so redrawing "with" until it
    // differs from "who" could never end. pickSentence must raise a RuntimeError naming the file
    // and the number 2 instead.
    void tooFewPersonsIsAnErrorNotAHang()
    {
        QFETCH(QStringList, who);
        const PhraseBank bank = bankOf({"a"}, who, {"b", "c"}, {"d"}, {"e"});
        RandomSource random;
        try {
            velt::pickSentence(bank, random);
            QFAIL("no error raised");
        } catch (const velt::RuntimeError &error) {
            QCOMPARE(error.number(), velt::err::kInvalidCall);
            QVERIFY(error.message().contains("dare1.dat"));
            QVERIFY(error.message().contains("2"));
        }
    }

    void lineCountRoundsHalvesToEven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("2.5") << "2.5" << 2;
        QTest::newRow("3.5") << "3.5" << 4;
        // Half rounds to the even neighbour in both directions, so -0.5 gives 0.
        QTest::newRow("-0.5") << "-0.5" << 0;
        QTest::newRow("blanks around") << " 20 " << 20;
    }

    void lineCountRoundsHalvesToEven()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(velt::parseLineCount(text), count);
    }

    void drawOrderIsWhenWhoWithWhereWhat()
    {
        // With 10 entries in every list the first values of a fresh
        // generator, 0.7055475 0.533424 0.5795186 0.2895625 0.301948
        // 0.7747401, give when 8, who 6, with 6 (the same person, so drawn
        // again) then 3, where 4, what 8.
        QStringList ten;
        // Entries "1" to "10" make each index equal to the text it selects.
        for (int i = 1; i <= 10; ++i)
            ten << QString::number(i);
        const PhraseBank bank = bankOf(ten, ten, ten, ten, ten);
        RandomSource random;
        const SentencePick expected{8, 6, 3, 4, 8};
        QVERIFY(velt::pickSentence(bank, random) == expected);
    }
};

QTEST_GUILESS_MAIN(SentenceTest)
#include "sentence_test.moc"
