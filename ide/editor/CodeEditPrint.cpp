// Printing the document: the editor's side of the print command and the print preview. Lines
// are drawn page by page in the scheme's colours and font variants on whatever painter the
// caller hands over (a printer, a PDF writer or a preview widget); no view state is painted.
#include "ide/editor/CodeEdit.h"

#include "ide/editor/CodeEditScheme.h"
#include "ide/editor/CodeEditShared.h"
#include "ide/language/colouring/CodeEditParser.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// The annotation array for printing; it grows and is never shrunk.
char16_t *printAnnotation(std::vector<char16_t> &array, qsizetype length, std::size_t &capacity)
{
    const auto l = std::size_t(std::max<qsizetype>(length, 0));
    const std::size_t need = std::max(4 * l + 10, scannerOutputCapacity(l));
    if (array.size() < need)
        array.resize(need);
    capacity = array.size();
    return array.data();
}

// Tabs to the next multiple of the tab size; a tab shows as "»" when white space is shown.
QString expandTabs(const QString &text, int tabSize, bool showWhitespace)
{
    const int tab = std::max(1, tabSize);
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            const int next = tab * (int(out.size()) / tab + 1);
            out += showWhitespace ? QChar(0x00BB) : QChar(QLatin1Char(' '));
            while (out.size() < next)
                out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void CodeEdit::begin(PrintOptions &options)
{
    printPainter_ = options.painter;
    printDevice_ = printPainter_ ? printPainter_->device() : options.metrics;
    printLineHeight_ = 1;
    printAscent_ = 0;
    for (int flags = 0; flags < 8; ++flags) {
        QFont font = printDevice_ ? QFont(baseFont_, printDevice_) : baseFont_;
        font.setWeight((flags & CodeEditStyle::Bold) ? QFont::Bold : QFont::Normal);
        font.setItalic(flags & CodeEditStyle::Italic);
        font.setUnderline(flags & CodeEditStyle::Underline);
        printFonts_[std::size_t(flags)] = font;
        const QFontMetrics metrics = printDevice_ ? QFontMetrics(font, printDevice_) : QFontMetrics(font);
        printLineHeight_ = std::max(printLineHeight_, metrics.lineSpacing());
        printAscent_ = std::max(printAscent_, metrics.ascent());
    }
    if (printPainter_)
        printPainter_->setFont(printFonts_[0]);
}

void CodeEdit::layout(const PrintOptions &options)
{
    printPageRect_ = options.pageRect;
    printTextRect_ = options.deviceRect;
    linesPerPage_ = std::max(1, (printTextRect_.bottom() - printTextRect_.top() + 1) / std::max(1, printLineHeight_));
}

int CodeEdit::pageCount() const
{
    return (buffer_.lineCount() + linesPerPage_ - 1) / linesPerPage_;
}

void CodeEdit::printPage(int page)
{
    updateLineStates();
    QPainter *painter = printPainter_;
    if (!painter)
        return;
    const CodeEditScheme &scheme = shared_->scheme;
    CodeEditParser *parser = buffer_.parser();
    for (int c = 0; c < linesPerPage_; ++c) {
        const int line = page * linesPerPage_ + c;
        const CodeTextLine *record = line >= 0 && line < buffer_.lineCount() ? buffer_.lineAt(line) : nullptr;
        QString text = record ? record->text : QString();
        if (showWhitespace_ || text.contains(QLatin1Char('\t')))
            text = expandTabs(text, options_.tabSize, showWhitespace_);

        std::size_t capacity = 0;
        char16_t *annotation = printAnnotation(shared_->printAnnotation, text.size(), capacity);
        if (parser && record) {
            parser->setState(std::max(record->scanState, 0));
            parser->scanLine(reinterpret_cast<const char16_t *>(text.utf16()), annotation, capacity, nullptr);
        } else {
            std::copy_n(reinterpret_cast<const char16_t *>(text.utf16()), text.size(), annotation);
            annotation[text.size()] = 0;
        }

        int x = 0;
        const int y = printAscent_ + printLineHeight_ * c;
        int styleIndex = 0;
        const char16_t *p = annotation;
        for (;;) {
            const char16_t *runEnd = p;
            while (*runEnd != 0 && *runEnd != kScannerMarker)
                ++runEnd;
            if (runEnd != p) {
                const QString run = QString::fromUtf16(p, runEnd - p);
                const CodeEditStyle &st = scheme.styles[std::size_t(styleIndex)];
                const QFont &font = printFonts_[std::size_t(st.fontFlags & 7)];
                painter->setFont(font);
                painter->setPen(st.foreground.isValid() ? st.foreground : QColor(Qt::black));
                painter->drawText(x, y, run);
                x += QFontMetrics(font, painter->device()).horizontalAdvance(run);
            }
            if (*runEnd == 0)
                break;
            // The unit after a marker is a style (25 or less) or a run attribute, which printing
            // leaves out.
            const char16_t code = runEnd[1];
            if (code <= 25)
                styleIndex = code;
            p = runEnd + 2;
        }
    }
}
