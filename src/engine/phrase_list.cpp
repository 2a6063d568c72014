/*
 * Reads list files into PhraseLists through the field reader and turns too many fields into error
 * 9, naming the file.
 */
#include "engine/phrase_list.h"

#include "text/errors.h"
#include "text/field_reader.h"

#include <algorithm>

namespace velt {
namespace {

// The field is read before the capacity check, as the run-time does, so a
// file fails on its 2001st field and is never read further.
void finish(FieldList &entries, const QString &fileName)
{
    // With kListCapacity at 2000, the message says 2000 entries fit and that reading stopped at
    // the 2001st.
    if (entries.overflowed())
        throw RuntimeError(err::kSubscriptOutOfRange,
                           QStringLiteral("「%1」の項目が多すぎます。1 つのリストには %2 項目までしか入りません"
                                          "（%3 番目の項目で止まりました）。")
                               .arg(fileName).arg(kListCapacity).arg(kListCapacity + 1));
    entries.squeeze();
}

} // namespace

PhraseList::PhraseList()
    : m_entries(kListCapacity)
{
}

// Indices are 1-based: with three entries, entry(5) is empty text, while entry(0) or entry(2001)
// throws.
QStringView PhraseList::entry(int index) const
{
    if (index < 1 || index > kListCapacity)
        throw RuntimeError(err::kSubscriptOutOfRange, QStringLiteral("インデックスが有効範囲にありません。"));
    if (index > count())
        return {};
    return m_entries.at(index - 1);
}

PhraseList loadPhraseList(const QString &fileName)
{
    PhraseList list;
    readFieldsFromFile(fileName, list.m_entries);
    finish(list.m_entries, fileName);
    return list;
}

PhraseList loadPhraseList(QIODevice &device, const QString &fileName)
{
    PhraseList list;
    readFields(device, fileName, list.m_entries);
    finish(list.m_entries, fileName);
    return list;
}

PhraseBank loadPhraseBank()
{
    PhraseBank bank;
    PhraseList *const lists[] = {&bank.when, &bank.who, &bank.withWhom, &bank.where, &bank.what};
    // kListFiles and the lists array share one order, so itu.dat fills when and nani.dat fills
    // what; a failing file throws before the next one is opened.
    for (int i = 0; i < 5; ++i)
        *lists[i] = loadPhraseList(QString::fromUtf16(kListFiles[i]));
    return bank;
}

} // namespace velt
