#include "ide/help/gui/TextLogWidget.h"

#include "core/FindParameters.h"
#include "core/SearchPattern.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/services/RunServices.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitHost.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar tabChar(9);
constexpr QChar bsChar(8);
constexpr QChar crChar(13);
constexpr QChar escChar(27);

// The cells are one space wide, so the face must be of fixed pitch even where the system's
// fixed font resolves to none.
QFont fixedDefault()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// What every log shares: kept by the run, not by a global of its own.
struct TextLogLooks {
    QFont font = fixedDefault();
    QColor selectionForeground{255, 255, 255};
    QColor selectionBackground{0, 0, 128};
};

TextLogLooks &looks()
{
    return RunServices::run().use<TextLogLooks>();
}

bool isParameterChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(';');
}

// From the ESC of a control sequence to the index after its final character (or the end).
int sequenceEnd(const QString &text, int start)
{
    int j = start + 2;
    const int n = int(text.size());
    while (j < n && isParameterChar(text[j]))
        ++j;
    return j < n ? j + 1 : n;
}

bool startsSequence(const QString &text, int i)
{
    return text[i] == escChar && i + 1 < text.size() && text[i + 1] == QLatin1Char('[');
}

QColor inverted(const QColor &colour)
{
    return QColor(QRgb(~colour.rgb() & 0xffffff));
}

} // namespace

TextLogWidget::TextLogWidget(QWidget *parent, const QString &name) : QFrame(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
    setFrameStyle(QFrame::NoFrame);
    setFont(fixedPitchFont());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setObjectName(QStringLiteral("blink-timer"));
    m_mouseTimer = new QTimer(this);
    m_mouseTimer->setObjectName(QStringLiteral("mouse-timer"));
    connect(m_blinkTimer, &QTimer::timeout, this, &TextLogWidget::blinkCursor);
    connect(m_mouseTimer, &QTimer::timeout, this, &TextLogWidget::mouseTick);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_corner = new QFrame(this);
    m_vBar->setFixedWidth(extent);
    m_hBar->setFixedHeight(extent);
    m_corner->setFixedSize(extent, extent);
    for (QWidget *child : {static_cast<QWidget *>(m_vBar), static_cast<QWidget *>(m_hBar),
                           static_cast<QWidget *>(m_corner)}) {
        child->setCursor(Qt::ArrowCursor);
        child->hide();
    }
    connect(m_vBar, &QScrollBar::valueChanged, this, &TextLogWidget::vScrollBarValueChanged);
    connect(m_hBar, &QScrollBar::valueChanged, this, &TextLogWidget::hScrollBarValueChanged);
    setCursorStyle(3);
    static const QRgb defaults[2][8] = {
        {0, qRgb(205, 0, 0), qRgb(0, 205, 0), qRgb(205, 205, 0), qRgb(0, 0, 205), qRgb(128, 0, 128),
         qRgb(0, 128, 128), 0},
        {0, qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255),
         qRgb(0, 255, 255), 0},
    };
    for (int row = 0; row < 2; ++row) {
        for (int i = 1; i < 7; ++i)
            m_palette[row][i] = QColor(defaults[row][i]);
        m_palette[row][0] = palette().color(QPalette::Text);
        m_palette[row][7] = palette().color(QPalette::Base);
    }
    clear();
}

TextLogWidget::~TextLogWidget() = default;

QFont TextLogWidget::fixedPitchFont()
{
    return looks().font;
}

void TextLogWidget::setFixedPitchFont(const QFont &font)
{
    looks().font = font;
}

void TextLogWidget::setSelectionColors(const QColor &foreground, const QColor &background)
{
    looks().selectionForeground = foreground;
    looks().selectionBackground = background;
}

const QColor &TextLogWidget::selectionForeground() const
{
    return looks().selectionForeground;
}

const QColor &TextLogWidget::selectionBackground() const
{
    return looks().selectionBackground;
}

// --- the update bracket

void TextLogWidget::beginUpdate()
{
    if (m_updateDepth++ == 0)
        m_pendingFlags = 0;
}

void TextLogWidget::endUpdate(int flags)
{
    m_pendingFlags |= flags;
    if (--m_updateDepth > 0)
        return;
    m_updateDepth = 0;
    // Acting may add flags (trimming asks for a relayout); they are tested in turn below.
    ++m_updateDepth;
    act();
    --m_updateDepth;
}

void TextLogWidget::act()
{
    if (m_pendingFlags & Trim)
        trim();
    if (m_pendingFlags & CursorToEnd)
        m_cursor = {lineCount() - 1, int(m_lines.last().text.size())};
    if (m_pendingFlags & ClearSelection) {
        m_anchor = m_selectionEnd = {};
        if (m_dragging) {
            m_mouseTimer->stop();
            m_dragging = false;
        }
        restartCursor();
    }
    if (m_pendingFlags & RecomputeWidest) {
        int widest = 0;
        for (const Line &line : std::as_const(m_lines))
            widest = std::max(widest, line.width);
        m_widest = widest + 1;
    }
    if (m_pendingFlags & LayoutScrollBars)
        layoutScrollBars();
    if (m_pendingFlags & EnsureCursorVisible)
        ensureCursorVisible();
    if (m_pendingFlags & RepaintNow)
        repaint(contentsRect());
    else
        update();
}

void TextLogWidget::trim()
{
    const int count = lineCount();
    if (m_maximumLines <= 0 || count <= m_maximumLines)
        return;
    const int n = count - m_maximumLines;
    bool widestGone = false;
    for (int i = 0; i < n; ++i)
        widestGone = widestGone || m_lines[i].width + 1 >= m_widest;
    m_lines.remove(0, n);
    for (TextPosition *end : {&m_anchor, &m_selectionEnd}) {
        end->line -= n;
        if (end->line < 0)
            *end = {};
    }
    if (m_topLine != count - m_visibleLines - n) {
        setTopLine(std::max(m_topLine - n, 0));
        m_pendingFlags |= LayoutScrollBars;
    }
    if (widestGone)
        m_pendingFlags |= RecomputeWidest;
    m_pendingFlags |= CursorToEnd;
}

// --- attributes

bool TextLogWidget::isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

bool TextLogWidget::isPrintableCharacter(const QString &text)
{
    return text.size() == 1 && text.front().unicode() >= 32 && text.front().unicode() <= 126;
}

bool TextLogWidget::applySgrParameter(quint8 &attribute, int parameter)
{
    const quint8 before = attribute;
    if (parameter == 0)
        attribute = resetAttribute;
    else if (parameter == 1)
        attribute |= 0x40;
    else if (parameter == 22)
        attribute &= ~0x40;
    else if (parameter == 4)
        attribute |= 0x80;
    else if (parameter == 24)
        attribute &= ~0x80;
    else if (parameter >= 30 && parameter <= 37)
        attribute = quint8((attribute & ~0x07) | (parameter - 30));
    else if (parameter >= 40 && parameter <= 47)
        attribute = quint8((attribute & ~0x38) | ((parameter - 40) << 3));
    return attribute != before;
}

namespace {

// Applies the parameters of the SGR sequence between `from` and `to` (the final m excluded).
bool applySgr(quint8 &attribute, const QString &text, int from, int to)
{
    bool changed = false;
    int value = 0;
    for (int i = from; i <= to; ++i) {
        if (i == to || text[i] == QLatin1Char(';')) {
            changed = TextLogWidget::applySgrParameter(attribute, value) || changed;
            value = 0;
        } else {
            value = std::min(value * 10 + (text[i].unicode() - '0'), 100000);
        }
    }
    return changed;
}

} // namespace

quint8 TextLogWidget::advanceAttribute(quint8 attribute, const QString &text)
{
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        if (!startsSequence(text, i))
            continue;
        int j = i + 2;
        while (j < n && isParameterChar(text[j]))
            ++j;
        if (j < n && text[j] == QLatin1Char('m'))
            applySgr(attribute, text, i + 2, j);
        i = j;
    }
    return attribute;
}

int TextLogWidget::displayColumn(const QString &text, int index, int tabWidth)
{
    const int n = int(text.size());
    int column = 0;
    int k = 0;
    while (k < index) {
        if (k >= n)
            return column + (index - k);
        if (text[k] == tabChar) {
            column = tabWidth * (column / tabWidth + 1);
            ++k;
        } else if (startsSequence(text, k)) {
            k = sequenceEnd(text, k);
        } else {
            ++column;
            ++k;
        }
    }
    return column;
}

int TextLogWidget::indexOfColumn(const QString &text, int column, int tabWidth)
{
    const int n = int(text.size());
    int at = 0;
    int k = 0;
    while (at < column) {
        if (k >= n)
            return k + (column - at);
        if (text[k] == tabChar) {
            at = tabWidth * (at / tabWidth + 1);
            ++k;
        } else if (startsSequence(text, k)) {
            k = sequenceEnd(text, k);
        } else {
            ++at;
            ++k;
        }
    }
    return k;
}

QString TextLogWidget::stripControlSequences(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size();) {
        if (startsSequence(text, i)) {
            i = sequenceEnd(text, i);
        } else {
            plain += text[i];
            ++i;
        }
    }
    return plain;
}

// --- appending and erasing

void TextLogWidget::appendText(const QString &text)
{
    appendLines(text.split(QLatin1Char('\n')));
}

void TextLogWidget::append(const QString &text, const QColor &)
{
    appendText(text);
}

void TextLogWidget::appendLines(const QStringList &pieces)
{
    if (pieces.isEmpty())
        return;
    beginUpdate();
    appendToLastLine(pieces.first());
    for (int i = 1; i < pieces.size(); ++i)
        appendLine(pieces[i]);
    endUpdate(m_followOutput && m_atBottom ? CursorToEnd | EnsureCursorVisible : CursorToEnd);
}

void TextLogWidget::appendLine(const QString &text)
{
    beginUpdate();
    quint8 attribute = resetAttribute;
    if (!m_lines.isEmpty())
        attribute = advanceAttribute(m_lines.last().startAttribute, m_lines.last().text);
    m_lines.append(Line{QString(), attribute});
    appendToLastLine(text);
    endUpdate(Trim | LayoutScrollBars);
}

void TextLogWidget::appendToLastLine(const QString &text)
{
    QString s = m_lines.last().text + text;
    int p = 0;
    while (p < s.size()) {
        const QChar c = s[p];
        if (c == escChar && p + 3 < s.size() && s[p + 1] == QLatin1Char('[')
            && (s[p + 2] == QLatin1Char('1') || s[p + 2] == QLatin1Char('2'))
            && (s[p + 3] == QLatin1Char('J') || s[p + 3] == QLatin1Char('K'))) {
            const quint8 attribute = advanceAttribute(m_lines.last().startAttribute, s.left(p));
            if (s[p + 3] == QLatin1Char('J'))
                clear();
            m_lines.last().startAttribute = attribute;
            s.remove(0, p + 4);
            p = 0;
        } else if (c == bsChar) {
            if (p > 1)
                s.remove(p - 1, 2);
            else
                s.remove(0, p + 1);
            p = 0;
        } else if (c == crChar && p + 1 < s.size()) {
            m_lines.last().startAttribute = advanceAttribute(m_lines.last().startAttribute, s.left(p));
            s.remove(0, p + 1);
            p = 0;
        } else {
            ++p;
        }
    }
    m_lines.last().text = s;
    m_lines.last().width = displayWidth(s);
    const int width = m_lines.last().width + 1;
    if (width > m_widest) {
        beginUpdate();
        m_widest = width;
        endUpdate(LayoutScrollBars);
    }
}

void TextLogWidget::setLastLineText(const QString &text)
{
    m_lines.last().text = text;
    m_lines.last().width = displayWidth(text);
}

void TextLogWidget::removeLastCharacters(int count, bool countLineBreaks)
{
    if (count <= 0)
        return;
    beginUpdate();
    while (m_lines.last().text.size() < count && m_lines.size() > 1) {
        count -= int(m_lines.last().text.size()) + (countLineBreaks ? 1 : 0);
        m_lines.removeLast();
    }
    Line &last = m_lines.last();
    if (count > 0) {
        last.text.chop(std::min<qsizetype>(count, last.text.size()));
        last.width = displayWidth(last.text);
    }
    endUpdate(CursorToEnd);
}

void TextLogWidget::removeLastLines(int count)
{
    if (count <= 0)
        return;
    beginUpdate();
    m_lines.remove(std::max<qsizetype>(0, m_lines.size() - count), std::min<qsizetype>(count, m_lines.size()));
    appendLine(QString());
    endUpdate(CursorToEnd);
}

void TextLogWidget::clear()
{
    beginUpdate();
    m_lines.clear();
    m_cursor = {};
    m_topLine = 0;
    m_leftColumn = 0;
    m_widest = 0;
    m_atBottom = true;
    appendLine(QString());
    endUpdate(LayoutScrollBars | ClearSelection);
}

QString TextLogWidget::lineText(int line) const
{
    return line >= 0 && line < lineCount() ? m_lines[line].text : QString();
}

quint8 TextLogWidget::lineStartAttribute(int line) const
{
    return line >= 0 && line < lineCount() ? m_lines[line].startAttribute : resetAttribute;
}

void TextLogWidget::setMaximumLines(int lines)
{
    m_maximumLines = std::max(lines, 0);
    if (m_maximumLines > 0) {
        beginUpdate();
        endUpdate(Trim | LayoutScrollBars);
    }
}

void TextLogWidget::setPaletteColor(int index, bool bright, const QColor &colour)
{
    if (index < 0 || index > 7)
        return;
    beginUpdate();
    m_palette[bright ? 1 : 0][index] = colour;
    endUpdate(0);
}

void TextLogWidget::setTextColors(const QColor &text, const QColor &base, const QColor &brightText,
                                  const QColor &brightBase)
{
    beginUpdate();
    m_palette[0][0] = text;
    m_palette[0][7] = base;
    m_palette[1][0] = brightText;
    m_palette[1][7] = brightBase;
    endUpdate(0);
}

const QColor &TextLogWidget::paletteColor(int index, bool bright) const
{
    return m_palette[bright ? 1 : 0][index >= 0 && index <= 7 ? index : 0];
}

// --- cursor and selection

void TextLogWidget::setCursorPosition(const TextPosition &position)
{
    if (position == m_cursor)
        return;
    beginUpdate();
    m_cursor = position;
    endUpdate(0);
}

QPoint TextLogWidget::cursorPoint() const
{
    const int column = displayColumn(lineText(m_cursor.line), m_cursor.index, m_tabWidth);
    return contentsRect().topLeft()
        + QPoint(2 + (column - m_leftColumn) * m_charWidth, 2 + (m_cursor.line - m_topLine) * m_lineHeight);
}

void TextLogWidget::ensureCursorVisible()
{
    ensureVisible(m_cursor.line, displayColumn(lineText(m_cursor.line), m_cursor.index, m_tabWidth));
}

void TextLogWidget::ensureVisible(int line, int column, bool always)
{
    if (!m_laidOut && !always)
        return;
    if (column < m_leftColumn)
        setLeftColumn(column);
    else if (column >= m_leftColumn + m_visibleColumns)
        setLeftColumn(column - m_visibleColumns + 1);
    if (line < m_topLine)
        setTopLine(line);
    else if (line >= m_topLine + m_visibleLines)
        setTopLine(line - m_visibleLines + 1);
}

void TextLogWidget::setCursorStyle(int style)
{
    m_blinkTimer->stop();
    m_cursorShown = false;
    m_cursorStyle = style;
    if (style != 0 && m_hasFocus && !m_dragging) {
        m_cursorShown = true;
        const int flash = QApplication::cursorFlashTime();
        if (flash > 0)
            m_blinkTimer->start(flash / 2);
    }
    update();
}

void TextLogWidget::restartCursor()
{
    setCursorStyle(m_cursorStyle);
}

void TextLogWidget::blinkCursor()
{
    if (!m_hasFocus || m_dragging)
        return;
    m_cursorShown = !m_cursorShown;
    update();
}

TextPosition TextLogWidget::clampedPosition(int line, int index) const
{
    if (line < 0)
        return {};
    if (line >= lineCount())
        return {lineCount() - 1, int(m_lines.last().text.size())};
    return {line, std::clamp(index, 0, int(m_lines[line].text.size()))};
}

void TextLogWidget::setSelection(const TextPosition &from, const TextPosition &to)
{
    beginUpdate();
    m_anchor = clampedPosition(from.line, from.index);
    m_selectionEnd = clampedPosition(to.line, to.index);
    emit selectionChanged();
    endUpdate(0);
}

void TextLogWidget::selectLine(int line)
{
    setContentsCenterLine(line);
    setSelection({line, 0}, {line + 1, 0});
}

void TextLogWidget::clearSelection()
{
    beginUpdate();
    endUpdate(ClearSelection);
}

QString TextLogWidget::selectedText() const
{
    if (!hasSelection())
        return QString();
    const TextPosition a = std::min(m_anchor, m_selectionEnd);
    const TextPosition b = std::max(m_anchor, m_selectionEnd);
    if (a.line == b.line)
        return lineText(a.line).mid(a.index, b.index - a.index);
    QString text = lineText(a.line).mid(a.index);
    for (int line = a.line + 1; line < b.line; ++line)
        text += QLatin1Char('\n') + lineText(line);
    return text + QLatin1Char('\n') + lineText(b.line).left(b.index);
}

void TextLogWidget::copy()
{
    if (!hasSelection())
        return;
    const QString text = selectedText();
    QApplication::clipboard()->setText(m_keepEscapesOnCopy ? text : stripControlSequences(text));
}

void TextLogWidget::paste()
{
    if (m_canPaste)
        pasteText(QApplication::clipboard()->text());
}

void TextLogWidget::pasteText(const QString &) {}

void TextLogWidget::selectAll()
{
    setSelection({0, 0}, {lineCount() - 1, int(m_lines.last().text.size())});
}

bool TextLogWidget::isSelectionShown() const
{
    if (hasFocus())
        return true;
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void TextLogWidget::find() { kitRunFindDialog(this, this); }

bool TextLogWidget::find(SearchRegExp &pattern, bool backward, const FindParameters &options)
{
    TextPosition start = m_cursor;
    if (hasSelection()) {
        start = std::min(m_anchor, m_selectionEnd);
        start.index += backward ? -1 : 1;
    }
    const bool wholeWord = options.flags & FindParameters::WholeWord;
    const int startLine = std::clamp(start.line, 0, lineCount() - 1);
    int line = startLine;
    int index = start.index;
    bool wrapped = false;
    for (;;) {
        const QString &text = m_lines[line].text;
        QString matched;
        const int at = index < 0 || index > text.size()
            ? -1
            : findPatternMatch(pattern, text, index, !backward, wholeWord, matched);
        if (at >= 0) {
            beginUpdate();
            ensureVisible(line, displayColumn(text, at, m_tabWidth));
            m_anchor = {line, at};
            m_selectionEnd = {line, at + int(matched.size())};
            emit selectionChanged();
            endUpdate(0);
            return true;
        }
        if (wrapped && line == startLine)
            return false;
        if (backward) {
            if (--line < 0) {
                line = lineCount() - 1;
                wrapped = true;
            }
            index = int(m_lines[line].text.size());
        } else {
            if (++line >= lineCount()) {
                line = 0;
                wrapped = true;
            }
            index = 0;
        }
        // A single line that was searched from its middle is searched once more from its end.
        if (wrapped && line == startLine && lineCount() == 1 && index == start.index)
            return false;
    }
}

// --- scrolling

void TextLogWidget::setTopLine(int line)
{
    const int count = lineCount();
    const int visible = std::max(m_visibleLines, 0);
    int t = std::max(line, 0);
    if (t >= count - visible)
        t = std::max(count - visible, 0);
    if (t != m_topLine) {
        emit contentsMoving(m_leftColumn, t);
        m_topLine = t;
        m_vBar->setValue(t);
    }
    // Before the first layout nothing is visible, and the view counts as following the text.
    if (m_laidOut)
        m_atBottom = m_topLine >= std::max(count - visible, 0);
}

void TextLogWidget::setLeftColumn(int column)
{
    const int visible = std::max(m_visibleColumns, 0);
    int c = std::max(column, 0);
    if (c >= m_widest - visible + 1)
        c = std::max(m_widest - visible + 1, 0);
    if (c != m_leftColumn) {
        emit contentsMoving(c, m_topLine);
        m_leftColumn = c;
        m_hBar->setValue(c);
    }
}

void TextLogWidget::vScrollBarValueChanged(int value)
{
    beginUpdate();
    setTopLine(value);
    endUpdate(0);
}

void TextLogWidget::hScrollBarValueChanged(int value)
{
    beginUpdate();
    setLeftColumn(value);
    endUpdate(0);
}

void TextLogWidget::setContentsPos(int column, int line)
{
    beginUpdate();
    setLeftColumn(column);
    setTopLine(line);
    endUpdate(0);
}

void TextLogWidget::setContentsCenterLine(int line)
{
    beginUpdate();
    setTopLine(line - std::max(m_visibleLines, 0) / 2);
    endUpdate(0);
}

void TextLogWidget::pageDown()
{
    beginUpdate();
    setTopLine(m_topLine + std::max(m_visibleLines, 0));
    endUpdate(0);
}

void TextLogWidget::pageUp()
{
    beginUpdate();
    setTopLine(m_topLine - std::max(m_visibleLines, 0));
    endUpdate(0);
}

void TextLogWidget::layoutScrollBars()
{
    const QRect r = contentsRect();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_visibleLines = std::max((r.height() - 2) / m_lineHeight, 0);
    m_visibleColumns = std::max((r.width() - 2) / m_charWidth, 0);
    bool horizontal = false;
    bool vertical = false;
    for (bool changed = true; changed;) {
        changed = false;
        if (!horizontal && (m_hScrollBarAlwaysOn || m_widest > m_visibleColumns)) {
            horizontal = changed = true;
            m_visibleLines = std::max((r.height() - 2 - extent) / m_lineHeight, 0);
        }
        if (!vertical && (m_vScrollBarAlwaysOn || lineCount() > m_visibleLines)) {
            vertical = changed = true;
            m_visibleColumns = std::max((r.width() - 2 - extent) / m_charWidth, 0);
        }
    }
    m_hBar->setVisible(horizontal);
    m_vBar->setVisible(vertical);
    if (horizontal)
        m_hBar->setGeometry(r.left(), r.bottom() - extent + 1, r.width() - (vertical ? extent : 0), extent);
    if (vertical)
        m_vBar->setGeometry(r.right() - extent + 1, r.top(), extent, r.height() - (horizontal ? extent : 0));
    const QSignalBlocker hBlock(m_hBar);
    const QSignalBlocker vBlock(m_vBar);
    m_hBar->setRange(0, std::max(0, m_widest - m_visibleColumns));
    m_hBar->setPageStep(std::max(m_visibleColumns, 1));
    m_hBar->setValue(m_leftColumn);
    m_vBar->setRange(0, std::max(0, lineCount() - m_visibleLines));
    m_vBar->setPageStep(std::max(m_visibleLines, 1));
    m_vBar->setValue(m_topLine);
    if (horizontal && vertical) {
        m_corner->move(r.right() - extent + 1, r.bottom() - extent + 1);
        m_corner->show();
    } else {
        m_corner->hide();
    }
}

// --- events

void TextLogWidget::setFont(const QFont &given)
{
    // Glyph advances may be fractional; spacing the letters to the whole cell width keeps a run
    // drawn in one call on the cells the columns count.
    QFont font = given;
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
    const int cell = std::max(1, int(std::ceil(advance - 0.01)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, cell - advance);
    QFrame::setFont(font);
    const QFontMetrics metrics(font);
    m_lineHeight = std::max(metrics.lineSpacing(), 1);
    m_charWidth = cell;
    m_fontHeight = metrics.height();
    m_ascent = metrics.ascent();
    // A run's layout sets its first baseline at the font's own ascent.
    m_layoutAscent = int(std::lround(QFontMetricsF(font).ascent()));
    m_runLayouts.clear();
}

QSize TextLogWidget::sizeFor(int columns, int lines) const
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int width = columns * m_charWidth + 2 * frameWidth() + 2;
    int height = lines * m_lineHeight + 2 * frameWidth() + 2;
    if (!m_vBar->isHidden())
        width += extent;
    if (!m_hBar->isHidden())
        height += extent;
    return {width, height};
}

QSize TextLogWidget::contentsSize() const
{
    return sizeFor(m_widest, lineCount());
}

QSize TextLogWidget::sizeHint() const
{
    return sizeFor(40, 25);
}

QSize TextLogWidget::minimumSizeHint() const
{
    return {40, 30};
}

TextPosition TextLogWidget::positionAt(const QPoint &point) const
{
    int x = point.x();
    int y = point.y();
    if (x < 0)
        x -= m_charWidth;
    if (y < 0)
        y -= m_lineHeight;
    const int line = (y - frameWidth() - 2) / m_lineHeight + m_topLine;
    const int column = (x + m_charWidth / 2 - frameWidth() - 2) / m_charWidth + m_leftColumn;
    return {line, indexOfColumn(lineText(line), std::max(column, 0), m_tabWidth)};
}

void TextLogWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    beginUpdate();
    m_dragging = true;
    m_movePending = false;
    restartCursor();
    m_mouseTimer->start(50);
    const TextPosition at = positionAt(event->position().toPoint());
    m_anchor = m_selectionEnd = clampedPosition(at.line, at.index);
    emit selectionChanged();
    endUpdate(0);
}

void TextLogWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_mousePoint = event->position().toPoint();
    m_movePending = true;
}

void TextLogWidget::mouseTick()
{
    if (!m_movePending)
        return;
    beginUpdate();
    const TextPosition at = positionAt(m_mousePoint);
    m_selectionEnd = clampedPosition(at.line, at.index);
    emit selectionChanged();
    const int column = at.line >= 0 && at.line < lineCount()
        ? displayColumn(lineText(at.line), at.index, m_tabWidth)
        : at.index;
    ensureVisible(at.line, column, true);
    endUpdate(0);
}

void TextLogWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_mouseTimer->stop();
    m_dragging = false;
    restartCursor();
}

void TextLogWidget::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    beginUpdate();
    if (delta.x() != 0) {
        setLeftColumn(m_leftColumn - delta.x() / 120);
    } else if (event->buttons() == Qt::NoButton && event->modifiers() == Qt::NoModifier) {
        setTopLine(m_topLine - delta.y() / 30);
    } else if (delta.y() < 0) {
        pageDown();
    } else {
        pageUp();
    }
    endUpdate(0);
    event->accept();
}

void TextLogWidget::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_PageUp)
        pageUp();
    else if (event->key() == Qt::Key_PageDown)
        pageDown();
}

void TextLogWidget::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    beginUpdate();
    m_hasFocus = true;
    restartCursor();
    endUpdate(0);
}

void TextLogWidget::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    beginUpdate();
    m_hasFocus = false;
    restartCursor();
    endUpdate(0);
}

void TextLogWidget::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutScrollBars();
    // A view that grows shows the lines above its top line and the columns left of its left
    // column: filled while too small to show any (a dock window before its layout), it would
    // keep the text out of sight.
    if (m_topLine > std::max(lineCount() - std::max(m_visibleLines, 0), 0))
        setTopLine(m_topLine);
    if (m_leftColumn > std::max(m_widest - std::max(m_visibleColumns, 0) + 1, 0))
        setLeftColumn(m_leftColumn);
    if (!m_laidOut) {
        m_laidOut = true;
        if (m_followOutput)
            ensureCursorVisible();
    }
    m_hBar->update();
    m_vBar->update();
    m_corner->update();
}

void TextLogWidget::contextMenuEvent(QContextMenuEvent *event)
{
    KestPopupMenu menu(this);
    populateContextMenu(&menu);
    menu.exec(event->globalPos());
}

void TextLogWidget::populateContextMenu(KestPopupMenu *menu)
{
    for (const char *name : {"EditCopy", "EditPaste"})
        if (KestAction *command = GUIBuilder::findCommand(QString::fromLatin1(name)))
            menu->addAction(command);
    menu->addAction(tr("Clea&r"), this, &TextLogWidget::clear);
    menu->addSeparator();
    if (KestAction *command = GUIBuilder::findCommand(QStringLiteral("EditSelectAll")))
        menu->addAction(command);
}

// --- painting

void TextLogWidget::selectColours(QPainter &painter, bool inSelection)
{
    const int foreground = m_attribute & 0x07;
    const int background = (m_attribute >> 3) & 0x07;
    const bool bold = m_attribute & 0x40;
    QColor pen;
    QColor paper;
    if (!inSelection || (m_selectionBackgroundFilter >= 0 && background != m_selectionBackgroundFilter)) {
        pen = paletteColor(foreground, bold);
        paper = paletteColor(background, false);
    } else if (selectionBackground().isValid()) {
        paper = selectionBackground();
        pen = selectionForeground().isValid() ? selectionForeground() : paletteColor(foreground, bold);
    } else {
        pen = inverted(paletteColor(foreground, bold));
        paper = inverted(paletteColor(background, false));
    }
    painter.setPen(pen);
    painter.setBrush(paper);
    // Changing the painter's font is the costly part; most runs keep it.
    const bool underline = m_attribute & 0x80;
    if (painter.font().bold() != bold || painter.font().underline() != underline) {
        QFont font = painter.font();
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
        font.setUnderline(underline);
        painter.setFont(font);
    }
}

void TextLogWidget::drawRun(QPainter &painter, int x, int y, QStringView run)
{
    // Laying a run's glyphs out is most of a repaint; logs show the same runs again and again
    // (a repaint, a scroll by a line), so each run's layout is kept, per font style.
    const QFont &font = painter.font();
    QString key;
    key.reserve(run.size() + 1);
    key += QChar(ushort((font.bold() ? 1 : 0) | (font.underline() ? 2 : 0) | 0x100));
    key += run;
    auto it = m_runLayouts.find(key);
    if (it == m_runLayouts.end()) {
        if (m_runLayouts.size() >= runLayoutLimit)
            m_runLayouts.clear();
        QStaticText layout(run.toString());
        layout.setTextFormat(Qt::PlainText);
        layout.setPerformanceHint(QStaticText::AggressiveCaching);
        layout.prepare(QTransform(), font);
        it = m_runLayouts.insert(key, layout);
    }
    painter.drawStaticText(QPointF(x, y + m_ascent - m_layoutAscent), *it);
}

void TextLogWidget::paintLine(QPainter &painter, const Line &line, int lineNumber, int row, bool showSelection,
                              bool &inSelection, const TextPosition &earlier, const TextPosition &later)
{
    const QString &text = line.text;
    const int y = 2 + row * m_lineHeight;
    int x = 0;
    int column = 0;
    int runStart = m_leftColumn;
    QString expanded;
    const auto flush = [&] {
        if (runStart >= column)
            return;
        const int length = column - runStart;
        const int width = length * m_charWidth;
        const QColor paper = painter.brush().color();
        if (row == 0)
            painter.fillRect(x, 0, width + 2, 2, paper);
        if (x == 0) {
            painter.fillRect(0, row == 0 ? 0 : y, 2, m_lineHeight + (row == 0 ? 2 : 0), paper);
            x = 2;
        }
        painter.fillRect(x, y, width, m_lineHeight, paper);
        drawRun(painter, x, y, QStringView(expanded).mid(runStart, length));
        runStart = column;
        x += width;
    };
    const int n = int(text.size());
    const bool selection = earlier < later;
    for (int i = 0; i < n;) {
        if (selection) {
            const TextPosition here{lineNumber, i};
            if (inSelection && here == later) {
                flush();
                inSelection = false;
                selectColours(painter, false);
            } else if (showSelection && here == earlier) {
                flush();
                inSelection = true;
                selectColours(painter, true);
            }
        }
        const QChar c = text[i];
        if (c == tabChar) {
            const int next = m_tabWidth * (column / m_tabWidth + 1);
            expanded += QString(next - column, QLatin1Char(' '));
            column = next;
            ++i;
        } else if (startsSequence(text, i)) {
            const int end = sequenceEnd(text, i);
            if (end - 1 >= i + 2 && text[end - 1] == QLatin1Char('m')) {
                flush();
                if (applySgr(m_attribute, text, i + 2, end - 1))
                    selectColours(painter, inSelection);
            }
            i = end;
        } else {
            expanded += c;
            ++column;
            ++i;
        }
    }
    flush();
    if (selection) {
        if (inSelection && later.line == lineNumber) {
            inSelection = false;
            selectColours(painter, false);
        } else if (showSelection && earlier.line == lineNumber && later.line != lineNumber) {
            inSelection = true;
            selectColours(painter, true);
        }
    }
    const QColor paper = painter.brush().color();
    if (row == 0)
        painter.fillRect(x, 0, m_paintWidth - x, m_lineHeight + 2, paper);
    else
        painter.fillRect(x, y, m_paintWidth - x, m_lineHeight, paper);
}

void TextLogWidget::paintEvent(QPaintEvent *)
{
    const QRect r = contentsRect();
    if (r.isEmpty())
        return;
    // The rows go straight into the window's backing store, which already double-buffers: a
    // pixmap of our own would cost a copy of the whole view (and a conversion) per paint.
    m_paintWidth = r.width();
    QPainter painter(this);
    painter.translate(r.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), r.size()));
    painter.setFont(font());
    const bool showSelection = isSelectionShown() && hasSelection();
    const TextPosition earlier = std::min(m_anchor, m_selectionEnd);
    const TextPosition later = std::max(m_anchor, m_selectionEnd);
    const TextPosition top{m_topLine, m_leftColumn};
    bool inSelection = showSelection && !(top < earlier) && top < later;
    const int rows = m_visibleLines >= 0 ? m_visibleLines : r.height() / m_lineHeight;
    m_attribute = resetAttribute;
    selectColours(painter, inSelection);
    // Every row fills its own cells, so the view is not cleared first; what lies below the last
    // row (under a horizontal bar) takes the paper colour left in force.
    int below = 0;
    for (int k = 0; k <= rows; ++k) {
        const int line = m_topLine + k;
        below = k == 0 ? 0 : 2 + k * m_lineHeight;
        if (line >= lineCount())
            break;
        m_attribute = m_lines[line].startAttribute;
        selectColours(painter, inSelection);
        paintLine(painter, m_lines[line], line, k, showSelection, inSelection, earlier, later);
        below = 2 + (k + 1) * m_lineHeight;
    }
    if (below < r.height())
        painter.fillRect(0, below, r.width(), r.height() - below, painter.brush().color());
    if (m_cursorShown && m_cursorStyle != 0 && m_cursor.line >= m_topLine) {
        const int column = displayColumn(lineText(m_cursor.line), m_cursor.index, m_tabWidth);
        const int x = 2 + (column - m_leftColumn) * m_charWidth;
        const int y = 2 + (m_cursor.line - m_topLine) * m_lineHeight;
        QRect cell(x, y, m_charWidth, m_lineHeight);
        if (m_cursorStyle == 2)
            cell.setWidth(2);
        else if (m_cursorStyle == 3)
            cell = QRect(x, y + m_lineHeight - 2, m_charWidth, 2);
        const QRgb xorColour = (palette().color(QPalette::Button).rgb() ^ palette().color(QPalette::Text).rgb())
            & 0xffffff;
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(cell, QColor(xorColour));
    }
    painter.end();
    QPainter onWidget(this);
    if (frameStyle() == (QFrame::Box | QFrame::Plain)) {
        onWidget.setPen(QPen(palette().color(QPalette::Mid), lineWidth()));
        onWidget.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        drawFrame(&onWidget);
    }
}
