/*
 * Draws sentences from a PhraseBank with the run-time's generator and joins them. Every
 * RandomSource::next() call advances one shared state. So the order of draws in pickSentence(),
 * including each redraw of with, decides every later sentence. pickIndex() maps a draw onto 1 to
 * count, and composeSentence() looks up the five indices and joins them. composeSentences()
 * repeats the pick and the compose once per line.
 */
#include "engine/sentence.h"

#include "text/errors.h"

#include <QStringBuilder>

#include <cmath>

namespace velt {

float RandomSource::next() noexcept
{
    constexpr std::uint32_t multiplier = 1140671485u;
    constexpr std::uint32_t increment = 12820163u;
    constexpr std::uint32_t mask = (1u << 24) - 1;
    // Unsigned arithmetic wraps modulo 2^32, and because 2^24 divides 2^32, the mask leaves the
    // result modulo 2^24.
    m_state = (m_state * multiplier + increment) & mask;
    // 2^24 values fit a float's mantissa exactly, so the division is exact.
    return static_cast<float>(m_state) / 16777216.0f;
}

RandomSource &RandomSource::shared() noexcept
{
    static RandomSource source;
    return source;
}

int pickIndex(int count, RandomSource &random)
{
    const float product = static_cast<float>(count) * random.next();
    // With count 3 and r = 0.5 the product is 1.5 and the index is 2; a count of 0 always gives 1,
    // which an empty list reads as empty text.
    return 1 + static_cast<int>(std::floor(product));
}

SentencePick pickSentence(const PhraseBank &bank, RandomSource &random)
{
    const int persons = bank.who.count();
    // With only one entry, every draw of who and with would be 1, and the redraw loop below would
    // never end.
    if (persons < 2) {
        throw RuntimeError(err::kInvalidCall,
                           QStringLiteral("「dare1.dat」には少なくとも 2 項目が必要です（いまは %1 項目）。"
                                          "「〇〇と〇〇が」の 2 人を別々に選べません。")
                               .arg(persons));
    }
    SentencePick pick;
    pick.when = pickIndex(bank.when.count(), random);
    pick.who = pickIndex(persons, random);
    do {
        pick.with = pickIndex(persons, random);
    } while (pick.with == pick.who);
    pick.where = pickIndex(bank.where.count(), random);
    pick.what = pickIndex(bank.what.count(), random);
    return pick;
}

QString composeSentence(const PhraseBank &bank, const SentencePick &pick)
{
    const QStringView when = bank.when.entry(pick.when);
    const QStringView who = bank.who.entry(pick.who);
    // `with` can exceed the with-whom list's count, and then it reads as empty text.
    const QStringView with = bank.withWhom.entry(pick.with);
    const QStringView where = bank.where.entry(pick.where);
    const QStringView what = bank.what.entry(pick.what);
    return when % u'、' % who % u'と' % with % u'が' % where % u'で' % what;
}

int parseLineCount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0) {
        throw RuntimeError(err::kTypeMismatch,
                           QStringLiteral("表示する行数「%1」は数値ではありません。").arg(text));
    }
    // The run-time rounds halves to even when a text becomes a count.
    return static_cast<int>(std::nearbyint(value));
}

QString composeSentences(const PhraseBank &bank, int count, RandomSource &random)
{
    QString text;
    for (int i = 1; i <= count; ++i) {
        text += composeSentence(bank, pickSentence(bank, random));
        text += u'\n';
    }
    return text;
}

QString composeBatch(const QString &countText, RandomSource &random)
{
    const PhraseBank bank = loadPhraseBank();
    return composeSentences(bank, parseLineCount(countText), random);
}

QString composeRouletteStep(RandomSource &random)
{
    const PhraseBank bank = loadPhraseBank();
    return composeSentence(bank, pickSentence(bank, random));
}

} // namespace velt
