#include "text/field_reader.h"

#include "text/cp932.h"
#include "text/errors.h"
#include "text/text_encoding.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>

namespace velt {
namespace {

constexpr qsizetype kPieceSize = 64 * 1024;
constexpr qsizetype kStart = 16 * 1024; // how much of the start is searched for NUL bytes

// Line breaks in `bytes`, CR LF counting once.
int lineBreaksIn(QByteArrayView bytes)
{
    int breaks = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && !(i + 1 < bytes.size() && bytes[i + 1] == '\n')))
            ++breaks;
    }
    return breaks;
}

// Every tick reads the same lists again: the last few windows are kept with
// their answers, so an unchanged list costs a comparison, not a decision.
TextEncoding rememberedGuess(QByteArrayView window)
{
    struct Remembered
    {
        QByteArray window;
        TextEncoding encoding = TextEncoding::Ascii;
    };
    thread_local Remembered remembered[8];
    thread_local int next = 0;
    for (const Remembered &r : remembered) {
        if (r.window == window)
            return r.encoding;
    }
    Remembered &slot = remembered[next];
    next = (next + 1) % int(std::size(remembered));
    slot.window = window.toByteArray();
    slot.encoding = guessEncoding(window);
    return slot.encoding;
}

// The bytes side of reading a list: reads pieces, cuts each where no character is split,
// settles the encoding and decodes strictly. A character that does not decode ends its
// piece; the next call raises the error, so that problems are told in file order.
class PieceDecoder
{
public:
    PieceDecoder(QIODevice &device, const QString &fileName)
        : m_device(device)
        , m_fileName(fileName)
    {
    }

    // Appends the next piece, decoded, to `text`; false when the file holds
    // nothing more. An error names `line`, where the piece starts.
    bool appendTo(QString &text, int line)
    {
        if (m_undecodable)
            throw reading::undecodable(m_fileName, line, m_encoding);
        if (!m_started)
            readStart();
        while (true) {
            if (!m_deviceDone && m_raw.size() < kPieceSize)
                readMore();
            if (m_raw.isEmpty())
                return false;
            if (m_encoding == TextEncoding::Ascii) {
                const auto nonAscii = std::find_if(m_raw.cbegin(), m_raw.cend(),
                                                   [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
                if (nonAscii != m_raw.cend())
                    decide(nonAscii - m_raw.cbegin());
            }
            const qsizetype cut = cutPoint();
            if (cut == 0)
                continue; // a character still arriving
            m_undecodable = !decodeInto(QByteArrayView(m_raw).first(cut), text);
            m_raw.remove(0, cut);
            return true;
        }
    }

private:
    void readMore()
    {
        const qsizetype before = m_raw.size();
        m_raw.resize(before + kPieceSize);
        const qint64 got = m_device.read(m_raw.data() + before, kPieceSize);
        m_raw.resize(before + std::max<qint64>(got, 0));
        if (got < 0)
            throw reading::deviceFailed(m_fileName, m_device.errorString());
        m_deviceDone = got == 0;
    }

    // A byte-order mark, or NUL bytes that show UTF-16 without its mark or a
    // file that is not text, rather than a message about undecodable bytes.
    void readStart()
    {
        m_started = true;
        while (!m_deviceDone && m_raw.size() < kStart)
            readMore();
        qsizetype markLength = 0;
        m_encoding = encodingFromByteOrderMark(m_raw, &markLength);
        m_raw.remove(0, markLength);
        if (m_encoding == TextEncoding::Utf16LE || m_encoding == TextEncoding::Utf16BE) {
            m_utf16 = QStringDecoder(m_encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                          : QStringConverter::Utf16BE,
                                     QStringConverter::Flag::ConvertInitialBom);
            return;
        }
        const QByteArrayView start = QByteArrayView(m_raw).first(std::min(m_raw.size(), kStart - markLength));
        const qsizetype nul = start.indexOf('\0');
        if (nul < 0)
            return;
        if (looksLikeUtf16(start))
            throw reading::utf16WithoutMark(m_fileName);
        throw reading::notText(m_fileName, 1 + lineBreaksIn(start.first(nul)));
    }

    void decide(qsizetype firstNonAscii)
    {
        while (!m_deviceDone && m_raw.size() <= firstNonAscii + kEncodingWindow)
            readMore();
        m_encoding = rememberedGuess(wholeCharactersWithin(QByteArrayView(m_raw).sliced(firstNonAscii), kEncodingWindow));
    }

    // Where the bytes read so far can be cut with every character whole.
    qsizetype cutPoint() const
    {
        const auto *bytes = reinterpret_cast<const unsigned char *>(m_raw.constData());
        const qsizetype size = m_raw.size();
        if (m_deviceDone)
            return size;
        if (m_encoding == TextEncoding::Utf16LE || m_encoding == TextEncoding::Utf16BE) {
            const qsizetype even = size & ~qsizetype(1);
            // A lead surrogate waits for its partner.
            const unsigned char high = even < 2 ? 0 : m_encoding == TextEncoding::Utf16LE ? bytes[even - 1] : bytes[even - 2];
            return high >= 0xD8 && high <= 0xDB ? even - 2 : even;
        }
        const qsizetype cut = cutAfterLastLowByte(m_raw);
        if (cut > 0 || size < kPieceSize)
            return cut;
        // A whole piece without one, far more than a field may hold: cut after
        // the last character that is whole by its lead byte.
        qsizetype i = 0;
        while (true) {
            const qsizetype length = characterLength(bytes[i], m_encoding);
            if (i + length > size)
                return i;
            i += length;
        }
    }

    // Appends the piece's text up to the first character that does not
    // decode; false when there is one.
    bool decodeInto(QByteArrayView piece, QString &text)
    {
        // Pieces end after a line break as a rule, leaving nothing to keep:
        // then the text is taken over, not copied.
        const auto take = [&text](QString &&decoded) {
            if (text.isEmpty())
                text = std::move(decoded);
            else
                text.append(decoded);
        };
        switch (m_encoding) {
        case TextEncoding::Ascii:
            text.append(QLatin1StringView(piece));
            return true;
        case TextEncoding::Cp932:
            if (std::optional<QString> decoded = cp932::decode(piece)) {
                take(std::move(*decoded));
                return true;
            }
            text.append(*cp932::decode(piece.first(validPrefix(piece, TextEncoding::Cp932))));
            return false;
        case TextEncoding::Utf8: {
            // What does not decode becomes U+FFFD; only then, or for a U+FFFD
            // of the file's own, is the piece checked.
            QString decoded = decodeUtf8(piece);
            if (!decoded.contains(QChar::ReplacementCharacter) || piece.isValidUtf8()) {
                take(std::move(decoded));
                return true;
            }
            text.append(decodeUtf8(piece.first(validPrefix(piece, TextEncoding::Utf8))));
            return false;
        }
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            break;
        }
        // Qt's UTF-16 decoder passes a surrogate without its partner through.
        QString decoded = m_utf16(piece);
        const qsizetype whole = firstUnpairedSurrogate(decoded);
        const bool complete = whole == decoded.size() && piece.size() % 2 == 0;
        decoded.truncate(whole);
        take(std::move(decoded));
        return complete;
    }

    QIODevice &m_device;
    const QString &m_fileName;
    QByteArray m_raw; // read, not yet decoded
    bool m_deviceDone = false;
    bool m_started = false;
    bool m_undecodable = false; // the next byte begins a character that does not decode
    TextEncoding m_encoding = TextEncoding::Ascii;
    QStringDecoder m_utf16; // made once a UTF-16 mark is read
};

constexpr char16_t kCtrlZ = 0x1A;
constexpr int kEnd = -1; // what peek() answers at the end of the file

bool isBlank(char16_t c)
{
    return c <= u' ' ? c == u' ' || c == u'\t' : c == u'\u3000';
}

bool isLineBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// The first character from `from` on that stops a field's text: `closing` (a comma or a
// closing quote), a line break, NUL or Ctrl-Z; `size` if none. All sort at or below the
// comma, Japanese text never does. (A vector scan measured only 2 to 4 % faster.)
Q_ALWAYS_INLINE qsizetype findStop(const QChar *data, qsizetype from, qsizetype size, char16_t closing)
{
    for (qsizetype k = from; k < size; ++k) {
        const char16_t c = data[k].unicode();
        if (c <= u',' && (c == closing || isLineBreak(c) || c == 0 || c == kCtrlZ))
            return k;
    }
    return size;
}

// A surrogate pair counts once; the decoder lets no unpaired one through.
qsizetype characterCount(QStringView text)
{
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// The decoded text and where the reading stands in it. Only the field being
// read and the piece after it are held: text before `keep` is dropped.
struct Cursor
{
    Cursor(QIODevice &device, const QString &fileName)
        : pieces(device, fileName)
        , fileName(fileName)
    {
    }

    char16_t at(qsizetype k) const { return text.at(k).unicode(); }
    qsizetype size() const { return text.size(); }

    // Appends the next piece, `linesAhead` lines below the current one.
    // Returns how far the text moved; `pos` moves with it, `keep` becomes 0.
    qsizetype fill(int linesAhead = 0)
    {
        const qsizetype dropped = keep;
        text.remove(0, dropped);
        pos -= dropped;
        keep = 0;
        more = pieces.appendTo(text, line + linesAhead);
        return dropped;
    }

    PieceDecoder pieces;
    const QString &fileName;
    QString text;
    qsizetype pos = 0;  // the next character to read
    qsizetype keep = 0; // where the field being read begins
    int line = 1;
    int entries = 0;    // fields handed on so far
    bool more = true;   // the file may hold more than `text`
};

// Where a field's parts lie, as offsets from its first character
// (`Cursor::keep`), which stay right when the text before it is dropped.
struct FieldShape
{
    bool quoted = false;     // the field begins with a double quote
    qsizetype quoteEnd = 0;  // where the quoted part stopped (its closing quote, if any)
    qsizetype tail = 0;      // where the unquoted text begins
    qsizetype dropAt = -1;   // blanks after this were dropped unread; -1 when none were
};

// Whether the Ctrl-Z at `pos` is followed by nothing but line breaks, as
// older editors end a text; then the text ends there.
bool ctrlZEndsFile(Cursor &in)
{
    qsizetype next = in.pos + 1;
    int lines = 0; // CR LF counted at its CR
    while (true) {
        for (; next < in.size() && isLineBreak(in.at(next)); ++next)
            lines += in.at(next) == u'\r' || in.at(next - 1) != u'\r';
        if (next < in.size())
            return false;
        if (!in.more)
            break;
        next -= in.fill(lines);
    }
    in.text.truncate(in.pos);
    return true;
}

// The quoted part and the unquoted text after it, less its final blanks.
struct FieldText
{
    QStringView quoted;
    QStringView plain;
};

FieldText fieldText(const Cursor &in, const FieldShape &shape, qsizetype end, bool inQuotes)
{
    const QStringView text(in.text);
    const qsizetype start = in.keep;
    if (inQuotes)
        return {text.sliced(start + 1, end - start - 1), {}};
    const qsizetype tail = start + shape.tail;
    while (end > tail && isBlank(text[end - 1].unicode()))
        --end;
    return {shape.quoted ? text.sliced(start + 1, shape.quoteEnd - 1) : QStringView(), text.sliced(tail, end - tail)};
}

qsizetype offsetOf(const Cursor &in, const QChar *at)
{
    return at - in.text.constData();
}

// Refuses an entry as soon as the text read so far (blanks that may yet end
// it aside) is too long: the rest is never read, so memory stays bounded.
FieldText refuseIfTooLong(const Cursor &in, const FieldShape &shape, bool inQuotes)
{
    const FieldText field = fieldText(in, shape, in.pos, inQuotes);
    const bool pastDroppedBlanks = !inQuotes && shape.dropAt >= 0 && offsetOf(in, field.plain.end()) > in.keep + shape.dropAt;
    if (pastDroppedBlanks
        || (field.quoted.size() + field.plain.size() > kMaxFieldLength
            && characterCount(field.quoted) + characterCount(field.plain) > kMaxFieldLength))
        throw reading::fieldTooLong(in.fileName, in.entries + 1, in.line, kMaxFieldLength);
    return field;
}

// Reads on to what ends the quoted part (a double quote) or the field (a
// comma), or to a line break or the end of the file, and leaves `pos` there.
void scanTo(Cursor &in, FieldShape &shape, bool inQuotes)
{
    const char16_t closing = inQuotes ? u'"' : u',';
    while (true) {
        in.pos = findStop(in.text.constData(), in.pos, in.size(), closing);
        if (in.pos < in.size()) {
            const char16_t c = in.at(in.pos);
            if (c != 0 && c != kCtrlZ)
                return;
            refuseIfTooLong(in, shape, inQuotes); // what came first is told first
            if (c == 0)
                throw reading::notText(in.fileName, in.line);
            if (ctrlZEndsFile(in))
                return;
            ++in.pos;
            continue;
        }
        if (!in.more)
            return;
        const FieldText field = refuseIfTooLong(in, shape, inQuotes);
        // Blanks after the text are dropped, or make it too long if text
        // follows them; a run longer than any entry need not be kept to tell.
        if (!inQuotes) {
            const qsizetype textEnd = offsetOf(in, field.plain.end());
            if (shape.dropAt >= 0 || in.size() - textEnd > kMaxFieldLength) {
                in.text.truncate(textEnd);
                in.pos = textEnd;
                shape.dropAt = textEnd - in.keep;
            }
        }
        in.fill();
    }
}

// Reads the field at `pos` (neither a blank nor a line break) and leaves
// `pos` on what ends it. What follows a closing quote is kept, not dropped,
// since the user typed it.
QStringView readFieldInParts(Cursor &in, QString &joined)
{
    FieldShape shape;
    if (in.at(in.pos) == u'"') {
        shape.quoted = true;
        ++in.pos;
        scanTo(in, shape, true);
        shape.quoteEnd = in.pos - in.keep;
        if (in.pos < in.size() && in.at(in.pos) == u'"')
            ++in.pos;
    }
    shape.tail = in.pos - in.keep;
    scanTo(in, shape, false);
    const FieldText field = refuseIfTooLong(in, shape, false);
    if (field.plain.isEmpty())
        return field.quoted;
    if (field.quoted.isEmpty())
        return field.plain;
    joined = field.quoted.toString();
    joined += field.plain;
    return joined;
}

// The common field first, straight from the text: unquoted, ending in the
// text at hand, short enough by its length alone. The loop's hot steps are
// inline, their rare cases out of line: as calls, it took 40 % longer.
Q_ALWAYS_INLINE QStringView readField(Cursor &in, QString &joined)
{
    in.keep = in.pos;
    if (in.at(in.pos) != u'"') {
        const qsizetype end = findStop(in.text.constData(), in.pos, in.size(), u',');
        const char16_t stop = end < in.size() ? in.at(end) : 0;
        if ((stop == u',' || isLineBreak(stop)) && end - in.pos <= kMaxFieldLength) {
            qsizetype textEnd = end;
            while (textEnd > in.pos && isBlank(in.at(textEnd - 1)))
                --textEnd;
            const QStringView field = QStringView(in.text).sliced(in.pos, textEnd - in.pos);
            in.pos = end;
            return field;
        }
    }
    return readFieldInParts(in, joined);
}

// The character at `pos`, or kEnd at the end of the file (or at a Ctrl-Z
// that ends it); the text before `pos` may be dropped.
int peekAtAnEdge(Cursor &in)
{
    while (in.pos == in.size()) {
        if (!in.more)
            return kEnd;
        in.keep = in.pos;
        in.fill();
    }
    const char16_t c = in.at(in.pos);
    if (c == kCtrlZ) {
        in.keep = in.pos;
        if (ctrlZEndsFile(in))
            return kEnd;
    }
    return c;
}

// Skips the blanks at `pos`; whether there were any.
bool skipBlanksAcrossPieces(Cursor &in)
{
    bool skipped = false;
    while (true) {
        while (in.pos < in.size() && isBlank(in.at(in.pos))) {
            ++in.pos;
            skipped = true;
        }
        if (in.pos < in.size() || !in.more)
            return skipped;
        in.keep = in.pos;
        in.fill();
    }
}

// Moves past the line break at `pos`: CR LF, a lone CR or a lone LF.
void endLineAcrossPieces(Cursor &in)
{
    if (in.at(in.pos++) == u'\r') {
        while (in.pos == in.size() && in.more) {
            in.keep = in.pos;
            in.fill(1);
        }
        if (in.pos < in.size() && in.at(in.pos) == u'\n')
            ++in.pos;
    }
    ++in.line;
}

Q_ALWAYS_INLINE int peek(Cursor &in)
{
    if (in.pos < in.size() && in.at(in.pos) != kCtrlZ)
        return in.at(in.pos);
    return peekAtAnEdge(in);
}

Q_ALWAYS_INLINE bool skipBlanks(Cursor &in)
{
    if (in.pos < in.size() && !isBlank(in.at(in.pos)))
        return false;
    return skipBlanksAcrossPieces(in);
}

Q_ALWAYS_INLINE void endLine(Cursor &in)
{
    if (in.pos + 1 < in.size() && in.text[in.pos] == u'\r' && in.text[in.pos + 1] == u'\n') {
        in.pos += 2;
        ++in.line;
        return;
    }
    endLineAcrossPieces(in);
}

} // namespace

FieldList::FieldList(qsizetype capacity)
    : m_ends(new qsizetype[capacity]) // written before it is read: not cleared
    , m_capacity(capacity)
{
}

void FieldList::grow(qsizetype needed)
{
    // Everyday lists fit the first size; the room is written before it is read.
    QString more(std::max({m_used + needed, 2 * m_room, qsizetype(32 * 1024)}), Qt::Uninitialized);
    if (m_used > 0)
        std::memcpy(more.data(), m_out, m_used * sizeof(QChar));
    m_text = std::move(more);
    m_room = m_text.size();
    m_out = m_text.data();
}

void FieldList::squeeze()
{
    m_text.truncate(m_used);
    m_out = m_text.data();
    m_room = m_used;
}

void readFields(QIODevice &device, const QString &fileName, FieldList &fields)
{
    Cursor in(device, fileName);
    QString joined;        // a quoted field with text after its closing quote
    bool lineStart = true; // no comma is pending, so a blank line makes no field
    while (true) {
        const bool blanks = skipBlanks(in);
        const int c = peek(in);
        if (c == kEnd) {
            // The end-of-file test is true only where the file ends: after
            // "a," it is, after "a,  " it is not, and that is one more field.
            if (!lineStart && blanks)
                fields.append({});
            return;
        }
        if (isLineBreak(c)) {
            if (!lineStart && (++in.entries, !fields.append({})))
                return;
            endLine(in);
            lineStart = true;
            continue;
        }
        const QStringView field = readField(in, joined);
        ++in.entries;
        if (!fields.append(field))
            return;
        const int end = peek(in);
        if (end == kEnd)
            return;
        if (end == u',') {
            ++in.pos;
            lineStart = false;
        } else {
            endLine(in);
            lineStart = true;
        }
    }
}

void readFieldsFromFile(const QString &fileName, FieldList &fields)
{
    QFile file;
    const OpenResult opened = openRegularFile(file, fileName);
    if (opened.error)
        throw reading::cannotOpen(fileName, *opened.error);
    if (opened.kind != FileKind::Regular)
        throw reading::notRegular(fileName, opened.kind);
    readFields(file, fileName, fields);
}

} // namespace velt
