// SPDX-License-Identifier: MIT
#include "AccessibleText.h"

#include "Unicode.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

QString Heard(const QString& text) {
    if (!text.contains(QChar(0))) {
        return text;
    }
    QString heard = text;
    trajectory::PictureZeros(reinterpret_cast<char16_t*>(heard.data()),
                             static_cast<std::size_t>(heard.size()));
    return heard;
}

namespace {

// A piece of the text, from Start up to End.
struct TPiece {
    int Start = 0;
    int End = 0;
};

// Where the pieces of one kind begin in a text, found from an offset outwards. Every step moves
// strictly towards an end of the text and stops there, so that no question goes unanswered.
class TPieces {
public:
    TPieces(const QString& text, QAccessible::TextBoundaryType kind, bool breaksLines)
        : Text(text), Size(static_cast<int>(text.size())), Kind(kind), BreaksLines(breaksLines) {
        switch (kind) {
        case QAccessible::CharBoundary:
            Finder.emplace(QTextBoundaryFinder::Grapheme, text);
            break;
        case QAccessible::WordBoundary:
            Finder.emplace(QTextBoundaryFinder::Word, text);
            break;
        case QAccessible::SentenceBoundary:
            Finder.emplace(QTextBoundaryFinder::Sentence, text);
            break;
        default:
            break;
        }
    }

    // The piece at offset (0 to the text's size).
    TPiece At(int offset) {
        if (Finder && offset == Size) {
            return {Size, Size}; // no character, word or sentence begins at the end
        }
        return {StartAtOrBefore(offset), StartAfter(offset)};
    }

private:
    bool IsLines() const {
        return Kind == QAccessible::LineBoundary || Kind == QAccessible::ParagraphBoundary;
    }

    // A word begins where a letter or digit does (or at the text's start); a character or a
    // sentence at each of its boundaries.
    bool BeginsHere() const {
        return Kind != QAccessible::WordBoundary ||
               Finder->boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
    }

    int StartAtOrBefore(int offset) {
        if (Finder) {
            Finder->setPosition(offset);
            int at = offset;
            while (at > 0 && !(Finder->isAtBoundary() && BeginsHere())) {
                at = static_cast<int>(Finder->toPreviousBoundary());
            }
            return std::max(at, 0);
        }
        if (IsLines() && BreaksLines && offset > 0) {
            return static_cast<int>(Text.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1;
        }
        return 0;
    }

    int StartAfter(int offset) {
        if (Finder) {
            Finder->setPosition(offset);
            int at = offset;
            do {
                at = static_cast<int>(Finder->toNextBoundary());
            } while (at >= 0 && at < Size && !BeginsHere());
            return at < 0 ? Size : at;
        }
        if (IsLines() && BreaksLines) {
            const qsizetype lineBreak = Text.indexOf(QLatin1Char('\n'), offset);
            return lineBreak < 0 ? Size : static_cast<int>(lineBreak) + 1;
        }
        return Size;
    }

    const QString& Text;
    const int Size;
    const QAccessible::TextBoundaryType Kind;
    const bool BreaksLines;
    std::optional<QTextBoundaryFinder> Finder;
};

// Which piece a screen reader asks for: the one before the offset's, the offset's, or the one
// after it.
enum class TSide { Before, At, After };

// The piece of `kind` on `side` of offset in the whole text; -1 for both ends of an offset
// outside it (-1 itself is the end). The whole text is a single piece of no boundary.
QString Piece(const QString& whole, bool breaksLines, TSide side, int offset,
              QAccessible::TextBoundaryType kind, int* start, int* end) {
    const int size = static_cast<int>(whole.size());
    if (offset == -1) {
        offset = size;
    }
    if (offset < 0 || offset > size) {
        *start = *end = -1;
        return {};
    }
    TPieces pieces(whole, kind, breaksLines);
    TPiece piece = pieces.At(offset);
    if (side == TSide::Before) {
        piece = piece.Start == 0 ? TPiece{0, 0} : pieces.At(piece.Start - 1);
    } else if (side == TSide::After) {
        piece = piece.End >= size ? TPiece{size, size} : pieces.At(piece.End);
    }
    *start = piece.Start;
    *end = piece.End;
    return whole.mid(piece.Start, piece.End - piece.Start);
}

} // namespace

void* TAccessibleText::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString TAccessibleText::textBeforeOffset(int offset, QAccessible::TextBoundaryType kind,
                                          int* start, int* end) const {
    return Piece(Whole(), BreaksLines, TSide::Before, offset, kind, start, end);
}

QString TAccessibleText::textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                                      int* end) const {
    return Piece(Whole(), BreaksLines, TSide::At, offset, kind, start, end);
}

QString TAccessibleText::textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                                         int* end) const {
    return Piece(Whole(), BreaksLines, TSide::After, offset, kind, start, end);
}
