#pragma once

#include "engine/phrase_list.h"

#include <cstdint>

namespace velt {

// The run-time's uniform generator: a 24-bit linear congruential sequence
// from one fixed state, never seeded (docs/behaviour.md says why).
class RandomSource
{
public:
    // The next value r, 0 <= r < 1, in single precision.
    float next() noexcept;

    // The one generator of every window and velt-print: same clicks, same sentences.
    static RandomSource &shared() noexcept;

private:
    std::uint32_t m_state = 327680;
};

// The five indices of one sentence, each 1 to kListCapacity. `with` is drawn
// over the who list's count and looked up in the with-whom list.
struct SentencePick
{
    int when = 1;
    int who = 1;
    int with = 1;
    int where = 1;
    int what = 1;

    friend bool operator==(const SentencePick &, const SentencePick &) = default;
};

// 1 + floor(count × r) for a fresh r, product and floor in single precision.
int pickIndex(int count, RandomSource &random);

// Draws when, who, with (again until it differs from who), where, what.
// Error 5 when "dare1.dat" holds fewer than two entries: no pair to draw.
SentencePick pickSentence(const PhraseBank &bank, RandomSource &random);

// when + "、" + who + "と" + with-whom + "が" + where + "で" + what.
QString composeSentence(const PhraseBank &bank, const SentencePick &pick);

// From here on, what the window's ticks and velt-print make of the lists,
// composed before the screen is touched, which a failure leaves as it was.
//
// `count` sentences (none when below 1), each followed by a line break.
QString composeSentences(const PhraseBank &bank, int count, RandomSource &random);

// The number the count box denotes; error 13 when it is not a number.
int parseLineCount(const QString &text);

// composeSentences() of parseLineCount(countText) on freshly loaded lists,
// loaded first: their errors come before the count's.
QString composeBatch(const QString &countText, RandomSource &random);

// One sentence from freshly loaded lists, without a line break.
QString composeRouletteStep(RandomSource &random);

} // namespace velt
