// How an editor turns its document into pixels: view geometry, tab expansion, the layers of one
// line (backgrounds, gutter, numbers, highlights, coloured runs, selection), the whole view
// through one off-screen pixmap shared by every editor, delimiter marks and the caret, which
// is drawn by exclusive-or inside the paint event and blinks by updates of its rectangle.
#include "ide/editor/CodeEdit.h"

#include "ide/editor/CodeEditScheme.h"
#include "ide/editor/CodeEditShared.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "kit/KestLinearGradient.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The painting annotation array: same growth rule as the buffer's, separate contents.
char16_t *paintAnnotation(std::vector<char16_t> &array, int length, std::size_t &capacity)
{
    const auto l = std::size_t(std::max(length, 0));
    const std::size_t need = std::max(4 * l + 10, scannerOutputCapacity(l));
    if (array.size() < need)
        array = std::vector<char16_t>(need);
    capacity = array.size();
    return array.data();
}

// The positions of n character cells of a width, kept per length so runs share them.
const QList<QPointF> &cellPositions(CodeEditShared &shared, int n, int width)
{
    std::vector<QList<QPointF>> &byLength = shared.cellPositions;
    if (width != shared.cellWidth) {
        byLength.clear();
        shared.cellWidth = width;
    }
    if (byLength.size() <= std::size_t(n))
        byLength.resize(std::size_t(n) + 1);
    QList<QPointF> &positions = byLength[std::size_t(n)];
    if (positions.size() != n) {
        positions.resize(n);
        for (int i = 0; i < n; ++i)
            positions[i] = QPointF(qreal(i * width), 0);
    }
    return positions;
}

const QColor kBookmarkBackground(0x00, 0xFF, 0xFF);
const QColor kBreakpointBackground(0xFF, 0xC0, 0xC0);
const QColor kBandColour(224, 224, 255);

// Bookmark fills by palette colour index; index 0 and unknown ones draw green.
QColor bookmarkColour(int index)
{
    static const QColor colours[] = {
        QColor(0, 160, 0), QColor(0, 0, 0), QColor(0, 0, 255), QColor(0, 160, 160), QColor(0, 160, 0),
        QColor(160, 0, 160), QColor(255, 128, 0), QColor(255, 0, 0), QColor(200, 200, 0),
    };
    return index > 0 && index < int(std::size(colours)) ? colours[index] : colours[0];
}

}  // namespace

long long CodeEdit::paintedLineCount() { return CodeEditShared::of().paintedLines; }
void CodeEdit::resetPaintedLineCount() { CodeEditShared::of().paintedLines = 0; }

int CodeEdit::textLeft() const
{
    if (iconMarginWidth_ < 1)
        return 0;
    if (lineNumberMode_ == 0)
        return iconMarginWidth_;
    if (lineNumberMode_ == 5)
        return addressDigits() * digitWidth_ + iconMarginWidth_ + 5;
    const int n = buffer_.lineCount();
    const int digits = n <= 999 ? 3 : n <= 9999 ? 4 : 5;
    return digits * digitWidth_ + iconMarginWidth_ + 5;
}

CodeBufferPosition CodeEdit::toScreenPosition(CodeBufferPosition pos) const
{
    return CodeEditCore::toScreenPosition(pos);
}

int CodeEdit::screenColumnX(int screenColumn) const { return (screenColumn - leftColumn_) * charWidth_; }

int CodeEdit::columnX(CodeBufferPosition screenPos, int *width) const
{
    if (fixedPitch_ || !buffer_.lineAt(screenPos.line)) {
        if (width)
            *width = charWidth_;
        return screenColumnX(screenPos.column);
    }
    const QString display = displayText(buffer_.lineAt(screenPos.line));
    const QFontMetrics metrics(baseFont_);
    if (width)
        *width = screenPos.column < display.size() ? metrics.horizontalAdvance(display[screenPos.column]) : charWidth_;
    const int inside = metrics.horizontalAdvance(display.left(screenPos.column));
    const int beyond = std::max<int>(0, screenPos.column - int(display.size())) * charWidth_;
    return inside + beyond - leftColumn_ * charWidth_;
}

int CodeEdit::textAreaWidth() const
{
    return width() - textLeft() - (vScroll_ && vScroll_->isVisible() ? vScroll_->width() : 0);
}

bool CodeEdit::isLineVisible(CodeBufferPosition pos) const
{
    return pos.line >= topLine_ && pos.line < topLine_ + visibleLines_;
}

QRect CodeEdit::lineRect(int line) const
{
    return QRect(0, (line - topLine_) * lineHeight_, width(), lineHeight_);
}

void CodeEdit::layoutScrollBars()
{
    if (!vScroll_)
        return;
    const bool showV = options_.showVerticalScrollBar;
    const bool showH = options_.showHorizontalScrollBar;
    const int vw = vScroll_->width();
    const int hh = hScroll_->height();
    if (showH)
        hScroll_->setGeometry(0, height() - hh, width() - (showV ? vw : 0), hh);
    if (showV) {
        vScroll_->setGeometry(width() - vw, 0, vw, height() - (showH ? hh : 0));
        const QSignalBlocker blocker(vScroll_);
        vScroll_->setMaximum(std::max(0, buffer_.lineCount() - visibleLines_));
        vScroll_->setPageStep(std::max(1, visibleLines_));
    }
    corner_->setGeometry(width() - vw, height() - hh, vw, hh);
    corner_->setVisible(showV && showH);
    vScroll_->setVisible(showV);
    hScroll_->setVisible(showH);
}

void CodeEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int hh = options_.showHorizontalScrollBar ? hScroll_->height() : 0;
    const int before = visibleLines_;
    visibleLines_ = std::max(0, (height() - hh) / lineHeight_);
    // A view that grows shows the lines above rather than blank space below the end: an
    // editor opened at a line before it had its size (a located error) shows the whole of a
    // short file, and the top stays within the scroll bar's range.
    if (visibleLines_ > before) {
        if (buffer_.lineCount() < topLine_ + visibleLines_)
            provideLines();
        const int fill = std::max(0, buffer_.lineCount() - visibleLines_);
        if (topLine_ > fill)
            setTopLine(fill);
    }
    layoutScrollBars();
    shared_->paintBuffer.reset();
}

QString CodeEdit::displayText(const CodeTextLine *record) const
{
    if (!record)
        return QString();
    const QString &text = record->text;
    if (!showWhitespace_ && !text.contains(QLatin1Char('\t')))
        return text;
    const int tab = std::max(1, options_.tabSize);
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        if (c == QLatin1Char('\t')) {
            const int next = tab * (int(out.size()) / tab + 1);
            out += showWhitespace_ ? QChar(0x00BB) : QChar(QLatin1Char(' '));
            while (out.size() < next)
                out += QLatin1Char(' ');
        } else if (c == QLatin1Char(' ') && showWhitespace_) {
            out += QChar(0x00B7);
        } else {
            out += c;
        }
    }
    return out;
}

void CodeEdit::updateLineStates()
{
    CodeEditParser *parser = buffer_.parser();
    if (!parser)
        return;
    std::vector<char16_t> &scratch = shared_->paintAnnotation;
    // The state at the start of the line after the scanned one.
    const auto scan = [&](const CodeTextLine *record, int state) {
        std::size_t capacity = 0;
        char16_t *out = paintAnnotation(scratch, int(record->text.size()), capacity);
        parser->setState(state);
        parser->scanLine(reinterpret_cast<const char16_t *>(record->text.utf16()), out, capacity, nullptr);
        return parser->state();
    };
    const int count = buffer_.lineCount();
    int line = 0;
    while (line < count) {
        while (line < count && buffer_.lineAt(line)->scanState >= 0)
            ++line;
        if (line == count)
            break;
        int state = line == 0 ? 0 : scan(buffer_.lineAt(line - 1), buffer_.lineAt(line - 1)->scanState);
        for (bool first = true; line < count; ++line, first = false) {
            CodeTextLine *record = buffer_.lineAt(line);
            if (!first && record->scanState == state)
                break;
            record->scanState = state;
            state = scan(record, state);
        }
    }
}

void CodeEdit::paintEvent(QPaintEvent *event)
{
    if (buffer_.lineCount() < topLine_ + visibleLines_)
        provideLines();
    updateLineStates();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    std::unique_ptr<QPixmap> &pixmap = shared_->paintBuffer;
    if (!pixmap || pixmap->size() != pixels) {
        pixmap = std::make_unique<QPixmap>(pixels);
        pixmap->setDevicePixelRatio(ratio);
    }
    const bool full = event->rect().contains(rect());
    // Only the lines of the update region: a caret move asks for two separate lines.
    std::vector<std::pair<int, int>> bands;
    for (const QRect &r : event->region()) {
        const int first = topLine_ + std::max(0, r.top()) / lineHeight_;
        const int last = std::min(topLine_ + r.bottom() / lineHeight_, topLine_ + visibleLines_);
        if (!bands.empty() && first <= bands.back().second + 1)
            bands.back().second = std::max(bands.back().second, last);
        else
            bands.emplace_back(first, last);
    }
    {
        QPainter painter(pixmap.get());
        painter.setFont(font());
        for (const auto &[first, last] : bands)
            paintLines(painter, first, last);
        if (full)
            caretDrawn_ = caretEnabled_;
        if (caretDrawn_)
            drawCaretShape(painter, caret_);
    }
    QPainter widgetPainter(this);
    for (const QRect &r : event->region())
        widgetPainter.drawPixmap(r, *pixmap, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
}

void CodeEdit::paintAll(QPainter &painter)
{
    paintLines(painter, topLine_, topLine_ + visibleLines_);
    caretDrawn_ = caretEnabled_;
    if (caretDrawn_)
        drawCaretShape(painter, caret_);
}

void CodeEdit::paintLines(QPainter &painter, int first, int last)
{
    const QPalette &pal = palette();
    const int left = textLeft();
    const CodeEditScheme &scheme = shared_->scheme;
    const QRect bandTop(0, (first - topLine_) * lineHeight_, width(), (last - first + 1) * lineHeight_);
    painter.fillRect(QRect(0, bandTop.top(), std::max(0, left - 2), bandTop.height()), pal.midlight());
    painter.fillRect(QRect(left - 2, bandTop.top(), 2, bandTop.height()), pal.base());
    CodeTextLine *record = buffer_.line(first);
    for (int line = first; line <= last; ++line) {
        paintLine(painter, line, record);
        record = record ? buffer_.nextLine() : nullptr;
    }
    const int below = (last + 1 - topLine_) * lineHeight_;
    if (below < height()) {
        const QColor background = scheme.styles[CodeEditScheme::Background].foreground;
        painter.fillRect(QRect(iconMarginWidth_, below, width() - iconMarginWidth_, height() - below),
                         background.isValid() ? QBrush(background) : pal.base());
    }
    painter.setPen(pal.midlight().color());
    for (int column : options_.guideColumns) {
        const int x = (column - leftColumn_) * charWidth_ + left;
        painter.drawLine(x, 0, x, height());
    }
    drawDelimiterConnector(painter);
}

void CodeEdit::paintLine(QPainter &painter, int line, CodeTextLine *record)
{
    ++shared_->paintedLines;
    buffer_.updateScanStates();
    const QPalette &pal = palette();
    const CodeEditScheme &scheme = shared_->scheme;
    const auto style = [&scheme](int i) -> const CodeEditStyle & { return scheme.styles[std::size_t(i)]; };
    const int y = lineHeight_ * (line - topLine_);
    const int left = textLeft();
    const int right = width();
    const int lh = lineHeight_;

    const QColor background = style(CodeEditScheme::Background).foreground;
    painter.fillRect(QRect(left, y, right - left, lh), background.isValid() ? QBrush(background) : pal.base());
    painter.fillRect(QRect(0, y, std::max(0, left - 2), lh), pal.midlight());
    if (left >= 2)
        painter.fillRect(QRect(left - 2, y, 2, lh), pal.base());

    // Line numbers or addresses.
    if (record && lineNumberMode_ != 0 && iconMarginWidth_ > 0) {
        painter.setFont(marginFont_);
        if (lineNumberMode_ == 5) {
            if (record->lineAddress == -1)
                record->lineAddress = lineAddressOf(line);
            if (record->lineAddress != -1) {
                painter.setPen(pal.dark().color());
                const QString text = QStringLiteral("%1").arg(record->lineAddress, addressDigits(), 16, QLatin1Char('0')).toUpper();
                painter.drawText(left - (addressDigits() + 1) * digitWidth_, y + baseline_, text);
            }
        } else {
            int currentLine = caret_.line;
            if (hasSelection()) {
                currentLine = selection_.anchor.line;
                if (selection_.anchor.column == 0 && selection_.anchor.line > caret_.line)
                    currentLine -= 1;
            }
            const bool current = line == caret_.line || line == currentLine;
            const int every = lineNumberMode_ == 2 ? 1 : lineNumberMode_ == 3 ? 5 : lineNumberMode_ == 4 ? 10 : 0;
            if (current || (every > 0 && (line + 1) % every == 0)) {
                const QString text = QString::number(line + 1);
                painter.setPen(current ? pal.shadow().color() : pal.dark().color());
                painter.drawText(left - int(text.size()) * digitWidth_ - 7, y + baseline_, text);
            }
        }
    }

    const QString display = displayText(record);
    std::size_t capacity = 0;
    char16_t *annotation = paintAnnotation(shared_->paintAnnotation, int(display.size()), capacity);
    CodeEditParser *parser = buffer_.parser();
    if (parser && record) {
        parser->setState(std::max(record->scanState, 0));
        parser->scanLine(reinterpret_cast<const char16_t *>(display.utf16()), annotation, capacity, nullptr);
    } else {
        std::copy_n(reinterpret_cast<const char16_t *>(display.utf16()), display.size(), annotation);
        annotation[display.size()] = 0;
    }

    const QColor caretLine = style(CodeEditScheme::CursorLineHighlight).foreground;
    if (line == caret_.line && !hasSelection() && highlightCursorLine_ && caretLine.isValid())
        painter.fillRect(QRect(left, y, right - left, lh), caretLine);
    if (annotation[0] == kScannerMarker && annotation[1] == 0x081B)
        painter.fillRect(QRect(0, y, right, lh), kBandColour);

    bool alternative = false;
    const int breakpoint = record ? lineBreakpointState(line, record, &alternative) : 1;
    if (iconMarginWidth_ == 0 && record) {
        if (record->flags & CodeTextLine::Bookmark)
            painter.fillRect(QRect(left, y, right - left, lh), kBookmarkBackground);
        if (breakpoint == 2)
            painter.fillRect(QRect(left, y, right - left, lh), kBreakpointBackground);
    }
    if (line == markedLine_) {
        const QColor marked = style(hasFocus() ? CodeEditScheme::FocusedExecutionLine
                                               : CodeEditScheme::NonFocusedExecutionLine).foreground;
        if (marked.isValid())
            painter.fillRect(QRect(left, y, right - left, lh), marked);
    }
    if (iconMarginWidth_ > 0 && record)
        drawGutterIcons(painter, line, record, y);

    painter.save();
    painter.setClipRect(QRect(left, y, textAreaWidth(), lh));
    const int x0 = left - leftColumn_ * charWidth_;

    // Selection span in pixels, when this line lies within the selection.
    int selectFrom = -1, selectTo = -1;
    if (hasSelection()) {
        const CodeBufferPosition b = selection_.begin(), e = selection_.finish();
        if (line >= b.line && line <= e.line && !(b == e)) {
            selectFrom = line == b.line ? left + columnX(toScreenPosition(b)) : left;
            selectTo = line == e.line ? left + columnX(toScreenPosition(e)) : right;
        }
    }
    // Matches of the last search, under the selection.
    const QRegularExpression &found = shared_->searchHighlight;
    const QColor foundColour = style(CodeEditScheme::FindHighlight).foreground;
    if (record && foundColour.isValid() && !found.pattern().isEmpty() && found.isValid()) {
        for (auto it = found.globalMatch(record->text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.capturedLength() == 0)
                continue;
            const int from = left + columnX(toScreenPosition({line, int(match.capturedStart())}));
            const int to = left + columnX(toScreenPosition({line, int(match.capturedEnd())}));
            if (to > left && from < right)
                painter.fillRect(QRect(from, y, to - from, lh), foundColour);
        }
    }
    const QColor selection = style(CodeEditScheme::Selection).foreground;
    if (selectFrom >= 0 && selection.isValid())
        painter.fillRect(QRect(selectFrom, y, selectTo - selectFrom, lh), selection);
    if (delimiterHighlighted())
        drawDelimiterMarks(painter, line, y);

    // Coloured runs.
    int x = x0;
    int styleIndex = 0;
    int flags = 0;
    const bool greyed = isLineGreyed(line);
    QString run;
    auto flush = [&]() {
        if (run.isEmpty())
            return;
        const CodeEditStyle &st = style(styleIndex);
        int fontIndex = st.fontFlags & 7;
        if (flags & AttributeBold)
            fontIndex |= 1;
        if (flags & AttributeItalic)
            fontIndex |= 2;
        const QFont &font = fontVariants_[std::size_t(fontIndex)];
        const int w = fixedPitch_ ? charWidth_ * int(run.size()) : QFontMetrics(font).horizontalAdvance(run);
        if (x < right && x + w > left) {
            if (styleIndex < CodeEditScheme::firstViewStyle && st.background.isValid())
                painter.fillRect(QRect(x, y, w, lh), st.background);
            if (flags & AttributeMisspelt) {
                static const int wave[4] = {-1, -2, -3, -2};
                painter.setPen(Qt::red);
                for (int i = 0; i < w; ++i)
                    painter.drawPoint(x + i, y + lh + wave[(x + i) & 3]);
            }
            painter.setPen(greyed ? QColor(Qt::lightGray)
                                  : (styleIndex < CodeEditScheme::firstViewStyle && st.foreground.isValid()
                                         ? st.foreground
                                         : QColor(Qt::black)));
            // With a fixed pitch every character has its cell, so the glyphs are placed directly;
            // a character the face lacks sends the run through text layout for a fallback font.
            const QRawFont &raw = rawFonts_[std::size_t(fontIndex)];
            bool drawn = false;
            if (fixedPitch_ && raw.isValid()) {
                const QList<quint32> glyphs = raw.glyphIndexesForString(run);
                if (!glyphs.contains(0u) && glyphs.size() == run.size()) {
                    const QList<QPointF> &positions = cellPositions(*shared_, int(glyphs.size()), charWidth_);
                    QGlyphRun glyphRun;
                    glyphRun.setRawFont(raw);
                    glyphRun.setGlyphIndexes(glyphs);
                    glyphRun.setPositions(positions);
                    glyphRun.setUnderline(fontIndex & CodeEditStyle::Underline);
                    painter.drawGlyphRun(QPointF(x, y + baseline_), glyphRun);
                    drawn = true;
                }
            }
            if (!drawn) {
                painter.setFont(font);
                painter.drawText(x, y + baseline_, run);
            }
        }
        x += w;
        run.clear();
    };
    // What a run looks like; neighbouring runs that look alike are drawn as one.
    const auto looks = [&](int index, int attributes) {
        const CodeEditStyle &st = style(index);
        const bool textStyle = index < CodeEditScheme::firstViewStyle;
        int font = st.fontFlags & 7;
        if (attributes & AttributeBold)
            font |= 1;
        if (attributes & AttributeItalic)
            font |= 2;
        const QRgb fg = textStyle && st.foreground.isValid() ? st.foreground.rgba() : QColor(Qt::black).rgba();
        const QRgb bg = textStyle && st.background.isValid() ? st.background.rgba() : 0;
        return std::tuple(font, fg, bg, (attributes & AttributeMisspelt) != 0);
    };
    auto look = looks(styleIndex, flags);
    // A marker's code unit may be 0 (style 0), so only a 0 outside a marker ends the text.
    for (const char16_t *p = annotation; *p && x < right; ++p) {
        if (*p == kScannerMarker) {
            const char16_t code = *++p;
            int nextStyle = styleIndex;
            int nextFlags = flags;
            if ((code & 0xFF) == 0x1B)
                nextFlags |= code & 0xFF00;
            else if ((code & 0xFF) == 0x1C)
                nextFlags &= ~(code & 0xFF00);
            else if (code < CodeEditScheme::StyleCount)
                nextStyle = code;
            const auto nextLook = looks(nextStyle, nextFlags);
            if (nextLook != look) {
                flush();
                look = nextLook;
            }
            styleIndex = nextStyle;
            flags = nextFlags;
            continue;
        }
        run += QChar(*p);
    }
    flush();

    if (selectFrom >= 0 && !selection.isValid()) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(QRect(selectFrom, y, selectTo - selectFrom, lh), Qt::white);
    }
    painter.restore();
}

void CodeEdit::drawGutterIcons(QPainter &painter, int line, const CodeTextLine *record, int y)
{
    const int cx = iconMarginWidth_ / 2;
    const int cy = y + lineHeight_ / 2;
    const int r = std::max(3, std::min(lineHeight_, iconMarginWidth_) / 2 - 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (record->flags & CodeTextLine::Bookmark) {
        // The palette's own swatch, so the margin shows the colour the picker offered.
        const int index = record->bookmarkColour();
        if (index >= 1 && !KestLinearGradient::fillName(index).isEmpty()) {
            const int x = (iconMarginWidth_ - 16) / 2, top = y + (lineHeight_ - 16) / 2;
            KestLinearGradient(index).paint(painter, x, top, x + 15, top + 15);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(bookmarkColour(index));
            painter.drawRoundedRect(QRect(cx - r, cy - r, 2 * r, 2 * r), 2, 2);
        }
    }
    bool alternative = false;
    const int state = lineBreakpointState(line, record, &alternative);
    if (state >= 2 && state <= 4) {
        painter.setPen(QPen(QColor(160, 0, 0), 1));
        painter.setBrush(state == 3 ? QBrush(Qt::NoBrush) : QBrush(alternative ? QColor(255, 140, 0) : QColor(220, 0, 0)));
        painter.drawEllipse(QPoint(cx, cy), r, r);
    } else if (state == 0 && lineNumberMode_ != 5) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().dark());
        painter.drawEllipse(QPoint(cx, cy), 2, 2);
    }
    if (options_.diagnosticIcons && (record->flags & (CodeTextLine::ErrorMarker | CodeTextLine::WarningMarker))) {
        const bool isError = record->flags & CodeTextLine::ErrorMarker;
        painter.setPen(Qt::NoPen);
        painter.setBrush(isError ? QColor(220, 0, 0) : QColor(240, 190, 0));
        const QPolygon triangle({QPoint(cx, cy - r), QPoint(cx + r, cy + r), QPoint(cx - r, cy + r)});
        if (isError) {
            // A square with a white cross: a red dot is a breakpoint's mark.
            const int s = r - 1;
            painter.drawRoundedRect(QRect(cx - s, cy - s, 2 * s + 1, 2 * s + 1), 1, 1);
            painter.setPen(QPen(Qt::white, 1.5));
            const int c = std::max(1, s - 2);
            painter.drawLine(QPoint(cx - c, cy - c), QPoint(cx + c, cy + c));
            painter.drawLine(QPoint(cx - c, cy + c), QPoint(cx + c, cy - c));
        } else {
            painter.drawPolygon(triangle);
        }
    }
    if (line == markedLine_) {
        painter.setPen(QPen(QColor(120, 100, 0), 1));
        painter.setBrush(QColor(255, 230, 0));
        const QPolygon arrow({QPoint(cx - r, cy - r / 2), QPoint(cx, cy - r / 2), QPoint(cx, cy - r),
                              QPoint(cx + r, cy), QPoint(cx, cy + r), QPoint(cx, cy + r / 2), QPoint(cx - r, cy + r / 2)});
        painter.drawPolygon(arrow);
    }
    painter.restore();
}

// Delimiter matching.

bool CodeEdit::findMatchingDelimiter(CodeBufferPosition &open, CodeBufferPosition &close)
{
    CodeEditParser *parser = buffer_.parser();
    if (!parser)
        return false;
    const QString pattern = parser->bracketPattern();
    QString opens, closes;
    for (int i = 0; i + 3 < pattern.size(); i += 4) {
        opens += pattern[i + 1];
        closes += pattern[i + 3];
    }
    const QString text = buffer_.lineText(caret_.line);
    auto at = [&](int column) { return column >= 0 && column < text.size() ? text[column] : QChar(); };
    // An opening delimiter under the caret, else a closing one just before it.
    CodeBufferPosition start;
    QChar c = at(caret_.column);
    bool forward = opens.contains(c) && !c.isNull();
    if (forward) {
        start = caret_;
    } else {
        c = at(caret_.column - 1);
        if (c.isNull() || !closes.contains(c))
            return false;
        start = {caret_.line, caret_.column - 1};
    }
    const QChar mate = forward ? closes[opens.indexOf(c)] : opens[closes.indexOf(c)];
    // Looks no further than this many lines, so a stray brace in a huge file stays cheap.
    constexpr int reach = 10000;
    int depth = 0;
    int line = start.line;
    int column = start.column;
    const int lastLine = std::min(buffer_.lineCount() - 1, start.line + reach);
    const int firstLine = std::max(0, start.line - reach);
    QString current = text;
    while (true) {
        const QChar here = column >= 0 && column < current.size() ? current[column] : QChar();
        if (here == c)
            ++depth;
        else if (here == mate && --depth == 0)
            break;
        if (forward) {
            if (++column >= current.size()) {
                if (++line > lastLine)
                    return false;
                current = buffer_.lineText(line);
                column = -1;
                continue;
            }
        } else if (--column < 0) {
            if (--line < firstLine)
                return false;
            current = buffer_.lineText(line);
            column = int(current.size());
            continue;
        }
    }
    const CodeBufferPosition found{line, column};
    open = forward ? start : found;
    const CodeBufferPosition closing = forward ? found : start;
    close = {closing.line, closing.column + 1};
    return true;
}

void CodeEdit::highlightMatchingDelimiter(QChar character)
{
    CodeEditParser *parser = buffer_.parser();
    if (options_.matchingMode == 0 || !parser || character.isNull())
        return;
    const QString pattern = parser->bracketPattern();
    bool isBracket = false;
    for (int i = 1; i < pattern.size(); i += 2)
        isBracket |= pattern[i] == character;
    if (!isBracket)
        return;
    CodeBufferPosition open, close;
    if (!findMatchingDelimiter(open, close))
        return;
    setDelimiterHighlighted(true);
    connectorColor_ = shared_->scheme.styles[CodeEditScheme::BraceMatchConnector].foreground;
    if (close < open)
        swapPositions(open, close);
    if (isLineVisible(open) && isLineVisible(close)) {
        close.column -= 1;
    } else {
        setDelimiterHighlighted(false);
        return;
    }
    delimiterOpen_ = open;
    delimiterClose_ = close;
    delimiterHasClose_ = true;
    openSpan_ = {toScreenPosition(open).column, toScreenPosition({open.line, open.column + 1}).column};
    closeSpan_ = {toScreenPosition(close).column, toScreenPosition({close.line, close.column + 1}).column};
    const auto aloneOnLine = [this](CodeBufferPosition p) {
        const QString t = buffer_.lineText(p.line);
        return t.trimmed().size() == 1;
    };
    const int indent = options_.indentSize < 2 ? 1 : options_.indentSize;
    if (aloneOnLine(open) && aloneOnLine(close) && (openSpan_[0] != closeSpan_[0] || openSpan_[0] % indent != 0)) {
        const QColor misaligned = shared_->scheme.styles[CodeEditScheme::BraceMatchMisalignedConnector].foreground;
        if (misaligned.isValid())
            connectorColor_ = misaligned;
    }
}

void CodeEdit::drawDelimiterMarks(QPainter &painter, int line, int y)
{
    const QColor fill = shared_->scheme.styles[CodeEditScheme::BraceMatchFill].foreground;
    const int left = textLeft();
    const int lh = lineHeight_;
    painter.setPen(connectorColor_.isValid() ? QPen(connectorColor_) : QPen(Qt::NoPen));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    const auto box = [&](const std::array<int, 2> &span) {
        const int x = left + screenColumnX(span[0]);
        const int w = std::max(1, (span[1] - span[0]) * charWidth_);
        painter.drawRect(QRect(x, y + 2, w - 1, lh - 4));
        return x + w / 2;
    };
    const auto tick = [&](int x, bool top) {
        if (top)
            painter.drawLine(x, y, x, y + 2);
        else
            painter.drawLine(x, y + lh - 3, x, y + lh - 1);
    };
    const bool sameLine = delimiterOpen_.line == delimiterClose_.line;
    if (line == delimiterOpen_.line) {
        const bool caretOnIt = caret_ == delimiterOpen_;
        const bool coincide = delimiterHasClose_ && delimiterOpen_ == delimiterClose_;
        const int middle = left + screenColumnX(openSpan_[0]) + (openSpan_[1] - openSpan_[0]) * charWidth_ / 2;
        if (!caretOnIt && !coincide)
            box(openSpan_);
        if (delimiterHasClose_)
            tick(middle, sameLine);
    }
    if (delimiterHasClose_ && line == delimiterClose_.line) {
        const bool caretOnIt = caret_ == delimiterClose_;
        const bool follows = sameLine && delimiterClose_.column == delimiterOpen_.column + 1;
        const int middle = left + screenColumnX(closeSpan_[0]) + (closeSpan_[1] - closeSpan_[0]) * charWidth_ / 2;
        if (!caretOnIt && !follows)
            box(closeSpan_);
        tick(middle, true);
    }
    painter.setBrush(Qt::NoBrush);
}

void CodeEdit::drawDelimiterConnector(QPainter &painter)
{
    if (!delimiterHighlighted() || !connectorColor_.isValid() || !delimiterHasClose_)
        return;
    const int left = textLeft();
    const int x1 = left + screenColumnX(openSpan_[0]) + (openSpan_[1] - openSpan_[0]) * charWidth_ / 2;
    const int x2 = left + screenColumnX(closeSpan_[0]) + (closeSpan_[1] - closeSpan_[0]) * charWidth_ / 2;
    const int y2 = (delimiterClose_.line - topLine_) * lineHeight_;
    int y1 = (delimiterOpen_.line - topLine_) * lineHeight_;
    if (delimiterOpen_.line != delimiterClose_.line)
        y1 += lineHeight_;
    painter.save();
    painter.setClipRect(QRect(left, 0, textAreaWidth(), height()));
    painter.setPen(QPen(connectorColor_, 1));
    if (x1 < x2) {
        painter.drawLine(x1, y1, x1, y2);
        painter.drawLine(x1, y2, x2, y2);
    } else {
        painter.drawLine(x1, y1, x2, y1);
        painter.drawLine(x2, y1, x2, y2);
    }
    painter.restore();
}

// Caret.

int CodeEdit::caretStyle() const
{
    return overwriteMode() ? options_.overwriteCaretStyle : options_.insertCaretStyle;
}

QRect CodeEdit::caretRect(CodeBufferPosition pos) const
{
    const int x = textLeft() + columnX(toScreenPosition(pos));
    return QRect(x - 1, (pos.line - topLine_) * lineHeight_, std::max(charWidth_, 2) + 2, lineHeight_);
}

void CodeEdit::drawCaretShape(QPainter &painter, CodeBufferPosition pos)
{
    if (!isLineVisible(pos))
        return;
    const QPalette &pal = palette();
    const QColor text = pal.text().color(), base = pal.base().color();
    const QColor colour(text.red() ^ base.red(), text.green() ^ base.green(), text.blue() ^ base.blue());
    int width = charWidth_;
    const int x = textLeft() + columnX(toScreenPosition(pos), &width);
    const int y = (pos.line - topLine_) * lineHeight_;
    painter.save();
    painter.setClipRect(QRect(textLeft(), 0, textAreaWidth(), height()));
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (dragCaret_) {
        painter.fillRect(QRect(x, y, 2, lineHeight_), QBrush(colour, Qt::Dense4Pattern));
    } else {
        switch (caretStyle() & 3) {
        case CaretBar:
            painter.fillRect(QRect(x, y, 2, lineHeight_), colour);
            break;
        case CaretBlock:
            painter.fillRect(QRect(x, y, width, lineHeight_), colour);
            break;
        default:
            painter.fillRect(QRect(x, y + baseline_ + 2, width, 2), colour);
            break;
        }
    }
    painter.restore();
}

bool CodeEdit::setCaretShown(bool shown, CodeBufferPosition pos)
{
    const bool was = caretEnabled_;
    caretEnabled_ = shown;
    if (!shown) {
        blinkTimer_->stop();
        if (caretDrawn_) {
            caretDrawn_ = false;
            update(caretRect(pos));
        }
        return was;
    }
    if (caretStyle() & CaretBlinks) {
        blinkSlot();
    } else if (!caretDrawn_) {
        caretDrawn_ = true;
        update(caretRect(pos));
    }
    return was;
}

void CodeEdit::caretOn() { setCaretShown(true, caret_); }
void CodeEdit::caretOff() { setCaretShown(false, caret_); }

void CodeEdit::blinkSlot()
{
    if (!caretEnabled_)
        return;
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0 && (caretStyle() & CaretBlinks))
        blinkTimer_->start(flash / 2);
    caretDrawn_ = !caretDrawn_;
    update(caretRect(caret_));
}

// The view side of edit operations.

void CodeEdit::editOperationBegins()
{
    const int d = caret_.line - topLine_;
    wasNearTop_ = d <= topFenceMargin();
    wasNearBottom_ = d >= visibleLines_ - bottomFenceMargin();
    topAtBegin_ = topLine_;
    leftAtBegin_ = leftColumn_;
    linesAtBegin_ = buffer_.lineCount();
    selectionAtBegin_ = selection_;
}

int CodeEdit::editOperationViewEnds(int flags)
{
    bool delimiterChanged = false;
    if (delimiterHighlighted()) {
        setDelimiterHighlighted(false);
        delimiterChanged = true;
        flags |= RepaintAll;
    }
    if (!(flags & NoScroll)) {
        const int x = columnX(toScreenPosition(caret_));
        const int w = textAreaWidth();
        const int c = std::max(1, charWidth_);
        int column = leftColumn_;
        if (x < 0)
            column = std::max(0, leftColumn_ + x / c - 10);
        else if (x > w)
            column = leftColumn_ + (x - w) / c + 10;
        if (column != leftColumn_) {
            leftColumn_ = column;
            const QSignalBlocker blocker(hScroll_);
            hScroll_->setValue(column);
            flags |= RepaintAll | Scrolled;
        }
        if (fenceEnabled() && visibleLines_ > 12 && !wasNearTop_ && !wasNearBottom_) {
            const int d = caret_.line - topLine_;
            const int t = topFenceMargin(), b = bottomFenceMargin(), v = visibleLines_;
            int top = -1;
            if (d <= t)
                top = std::max(0, caret_.line - t - 1);
            else if (d >= v - b)
                top = std::min(buffer_.lineCount() - 1, std::max(0, caret_.line - v + b + 1));
            if (top >= 0) {
                topLine_ = top;
                const QSignalBlocker blocker(vScroll_);
                vScroll_->setValue(top);
                flags |= RepaintAll | Scrolled;
            }
        }
    }
    if (!delimiterHighlighted() && options_.matchingMode == 2) {
        const QString text = buffer_.lineText(caret_.line);
        const QChar here = caret_.column >= 0 && caret_.column < text.size() ? text[caret_.column] : QChar();
        highlightMatchingDelimiter(here);
        if (delimiterHighlighted()) {
            delimiterChanged = true;
            flags |= RepaintAll;
        }
    }

    const CodeBufferPosition before = caretAtBegin();
    const bool viewMoved = topLine_ != topAtBegin_ || leftColumn_ != leftAtBegin_
                           || buffer_.lineCount() != linesAtBegin_ || selection_.anchor != selectionAtBegin_.anchor
                           || selection_.end != selectionAtBegin_.end || delimiterChanged
                           || (flags & ExtendSelection);
    if (flags & (RepaintAll | ExtendSelection)) {
        // Text changed on a few lines and nothing else moved: those lines are enough.
        if (!viewMoved && touchedFirst() <= touchedLast()) {
            for (int line = std::max(touchedFirst(), topLine_); line <= std::min(touchedLast(), topLine_ + visibleLines_); ++line)
                update(lineRect(line));
            update(lineRect(before.line));
            update(lineRect(caret_.line));
        } else {
            update();
        }
    } else if (caret_ != before) {
        update(lineRect(before.line));
        if (caret_.line != before.line)
            update(lineRect(caret_.line));
    }
    if (caret_ != before && caretEnabled_) {
        // A moved caret shows at once and blinks from there.
        caretDrawn_ = true;
        if ((caretStyle() & CaretBlinks) && QApplication::cursorFlashTime() > 0)
            blinkTimer_->start(QApplication::cursorFlashTime() / 2);
    }
    return flags;
}
