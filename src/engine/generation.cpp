/*
 * Turns a count text and freshly loaded lists into lines of sentences.
 */
#include "engine/generation.h"

#include "engine/phrase_list.h"
#include "engine/sentence.h"
#include "text/errors.h"

#include <cmath>

namespace velt {

int parseLineCount(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are trimmed, and the value must be finite and within ±(2^31−1): " 2.5 "
    // gives 2, "3.5" gives 4, and "-3" gives -3.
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
    // A count of zero or below never runs the loop, so the result is empty text.
    for (int i = 1; i <= count; ++i) {
        text += composeSentence(bank, pickSentence(bank, random));
        text += u'\n';
    }
    return text;
}

QString composeBatch(const QString &countText, RandomSource &random)
{
    // The lists are loaded before the count is parsed, so a broken list is reported even when the
    // count is also bad.
    const PhraseBank bank = loadPhraseBank();
    return composeSentences(bank, parseLineCount(countText), random);
}

QString composeRouletteStep(RandomSource &random)
{
    const PhraseBank bank = loadPhraseBank();
    return composeSentence(bank, pickSentence(bank, random));
}

} // namespace velt
