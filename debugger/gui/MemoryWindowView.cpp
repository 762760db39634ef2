#include "debugger/gui/MemoryWindowView.h"

#include "debugger/DisplayFormat.h"
#include "ide/help/gui/TextLogWidget.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestScrollBar.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Floor division, for pointer positions left of or above the first character.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t signExtended(std::uint32_t value, unsigned size)
{
    switch (size) {
    case 1:
        return std::int8_t(value & 0xFF);
    case 2:
        return std::int16_t(value & 0xFFFF);
    default:
        return std::int32_t(value);
    }
}

} // namespace

MemoryWindowView::MemoryWindowView(QWidget *parent)
    : QFrame(parent), m_blinkTimer(new QTimer(this)), m_mouseTimer(new QTimer(this)),
      m_vertical(new KestScrollBar(Qt::Vertical, this)), m_horizontal(new KestScrollBar(Qt::Horizontal, this)),
      m_corner(new QFrame(this))
{
    QFrame::setFont(TextLogWidget::fixedPitchFont());
    applyFontMetrics();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_blinkTimer, &QTimer::timeout, this, &MemoryWindowView::blinkCursor);
    connect(m_mouseTimer, &QTimer::timeout, this, &MemoryWindowView::mouseTick);
    connect(m_vertical, &QScrollBar::valueChanged, this, &MemoryWindowView::vScrollBarValueChanged);
    connect(m_vertical, &KestScrollBar::moveUp, this, &MemoryWindowView::moveStartAddressUpLine);
    connect(m_vertical, &KestScrollBar::moveDown, this, &MemoryWindowView::moveStartAddressDownLine);
    connect(m_vertical, &KestScrollBar::moveUpPage, this, &MemoryWindowView::moveStartAddressUpPage);
    connect(m_vertical, &KestScrollBar::moveDownPage, this, &MemoryWindowView::moveStartAddressDownPage);
    connect(m_horizontal, &QScrollBar::valueChanged, this, &MemoryWindowView::hScrollBarValueChanged);
    m_vertical->hide();
    m_horizontal->hide();
    m_corner->hide();
    m_vertical->setCursor(Qt::ArrowCursor);
    m_horizontal->setCursor(Qt::ArrowCursor);
}

MemoryWindowView::~MemoryWindowView() = default;

int MemoryWindowView::digitsForRadix(int radix, int n, bool isSigned)
{
    switch (radix) {
    case 2:
        return 8 * n;
    case 8:
        return (8 * n - 1) / 3 + 1;
    case 10: {
        const int digits = n == 1 ? 3 : n == 2 ? 5 : n == 4 ? 10 : 20;
        return digits + (isSigned ? 1 : 0);
    }
    default:
        return 2 * n;
    }
}

void MemoryWindowView::setFont(const QFont &font)
{
    QFrame::setFont(font);
    applyFontMetrics();
    beginUpdate();
    endUpdate(UpdateLayout | UpdateAutoColumns | UpdateGroupSize | UpdateScrollRanges | UpdateAutoCount);
}

void MemoryWindowView::applyFontMetrics()
{
    const QFontMetrics metrics(font());
    m_lineSpacing = std::max(1, metrics.lineSpacing());
    m_fontHeight = metrics.height();
    m_ascent = metrics.ascent();
    m_cellWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char(' ')));
    m_imageStale = true;
}

// --- update bracket -----------------------------------------------------------------------------

void MemoryWindowView::beginUpdate()
{
    if (m_updateNesting++ == 0) {
        m_pendingFlags = 0;
        m_suppressAuto = false;
    }
}

void MemoryWindowView::endUpdate(int flags)
{
    m_pendingFlags |= flags;
    if (--m_updateNesting > 0)
        return;
    m_updateNesting = 0;
    int pending = m_pendingFlags;
    if (m_suppressAuto)
        pending &= ~(UpdateAutoCount | UpdateAutoColumns);
    m_suppressAuto = false;
    if (pending & UpdateLayout)
        layout(width(), height());
    if ((pending & UpdateAutoColumns) && m_automaticColumns)
        m_columns = automaticColumnCount();
    if (pending & UpdateGroupSize)
        updateGroupSize();
    if (pending & UpdateAutoCount)
        updateAutomaticCount();
    if (pending & UpdateScrollRanges)
        updateScrollRanges();
    if (pending & UpdateFirstIndex)
        updateFirstIndex();
    m_imageStale = true;
    if (pending & UpdateRepaint)
        repaint();
    else
        update();
}

// --- the dump -----------------------------------------------------------------------------------

void MemoryWindowView::prepareCells(unsigned start, int addressDigits, unsigned elementSize, unsigned &count,
                                    int columns)
{
    beginUpdate();
    const unsigned previousStart = m_start;
    m_start = start;
    m_addressDigits = std::clamp(addressDigits, 1, 16);
    m_elementSize = (elementSize == 2 || elementSize == 4) ? elementSize : 1;
    updateDigits();
    setColumns(columns);
    if (count == 0) {
        count = unsigned(std::max(0, visibleCapacity()));
        m_automaticCount = true;
    } else {
        m_automaticCount = false;
    }
    if (count == m_cells.size()) {
        if (start == previousStart) {
            for (MemoryCell &cell : m_cells)
                cell.flags &= ~std::uint32_t(MemoryCell::Valid);
        } else {
            std::fill(m_cells.begin(), m_cells.end(), MemoryCell());
        }
    } else {
        m_cells.assign(count, MemoryCell());
    }
    m_used = int(count);
    m_dumpClearsMarks = m_ranSinceDump;
    m_ranSinceDump = false;
    if (m_cursorCell >= m_used)
        m_cursorCell = std::max(0, m_used - 1);
    m_suppressAuto = true;
    endUpdate(UpdateScrollRanges | UpdateFirstIndex);
}

void MemoryWindowView::storeCell(unsigned address, unsigned value)
{
    if (address < m_start)
        return;
    const unsigned index = (address - m_start) / m_elementSize;
    if (index >= unsigned(m_used))
        return;
    MemoryCell &cell = m_cells[index];
    if ((cell.flags & MemoryCell::Loaded) && cell.value != value)
        cell.flags = MemoryCell::Valid | MemoryCell::Loaded | MemoryCell::Changed;
    else if (m_dumpClearsMarks)
        cell.flags = MemoryCell::Valid | MemoryCell::Loaded;
    else
        cell.flags = MemoryCell::Valid | MemoryCell::Loaded | (cell.flags & MemoryCell::Changed);
    cell.value = value;
    m_imageStale = true;
}

void MemoryWindowView::clear()
{
    beginUpdate();
    m_cells.clear();
    m_used = 0;
    m_cursorCell = 0;
    m_cursorDigit = 0;
    m_topRow = 0;
    endUpdate(UpdateScrollRanges | UpdateLayout);
}

// --- settings -----------------------------------------------------------------------------------

void MemoryWindowView::setRadix(int code)
{
    const int radix = code & ~1;
    const bool isSigned = (code & 1) != 0;
    if (radix != 2 && radix != 8 && radix != 10 && radix != 16)
        return;
    beginUpdate();
    if (radix != m_radix || isSigned != m_signed)
        m_cursorDigit = 0;
    m_radix = radix;
    m_signed = isSigned;
    m_wholeElementEditing = radix == 10;
    m_decimalBuffer.clear();
    updateDigits();
    endUpdate(UpdateScrollRanges | UpdateAutoCount | UpdateAutoColumns | UpdateGroupSize);
}

void MemoryWindowView::updateDigits()
{
    const int digits = digitsForRadix(m_radix, int(m_elementSize), m_signed);
    if (digits != m_digits) {
        m_cursorDigit = 0;
        m_digits = digits;
        m_placeholder = QString(digits, QLatin1Char('-'));
    }
}

void MemoryWindowView::setViewMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    beginUpdate();
    m_viewMode = mode;
    if (mode == 1)
        m_cursorArea = DataArea;
    else if (mode == 2)
        m_cursorArea = TextArea;
    endUpdate(UpdateScrollRanges | UpdateAutoCount | UpdateAutoColumns | UpdateGroupSize);
}

void MemoryWindowView::setAddressOrder(int order)
{
    if (order < 0 || order > 3)
        return;
    beginUpdate();
    m_addressOrder = order;
    endUpdate(UpdateFirstIndex);
}

void MemoryWindowView::setColumns(int columns)
{
    beginUpdate();
    if (columns <= 0) {
        m_automaticColumns = true;
        m_columns = automaticColumnCount();
    } else {
        m_automaticColumns = false;
        m_columns = std::min(columns, maximumColumns);
    }
    endUpdate(UpdateLayout | UpdateScrollRanges | UpdateAutoCount | UpdateGroupSize);
}

void MemoryWindowView::setMessage(const QString &text, bool error)
{
    if (text == m_message)
        return;
    m_message = text;
    m_messagePixmap = text.isEmpty() ? QPixmap()
                                     : KestLinearGradient::textPixmap(KestLinearGradient(error ? 3856 : 3873), text,
                                                                      font(), 15, 10);
    m_imageStale = true;
    update();
}

// --- geometry -----------------------------------------------------------------------------------

int MemoryWindowView::automaticColumnCount() const
{
    int columns;
    switch (m_viewMode) {
    case 1:
        columns = (m_visibleWidth - m_addressDigits - 1) / (m_digits + 1);
        break;
    case 2:
        columns = m_visibleWidth - m_addressDigits - 2;
        break;
    default:
        columns = (m_visibleWidth - m_addressDigits - 3) / (m_digits + 2);
    }
    // Every position divides by the column count: a view too narrow for one element still
    // shows one per line. Rows hold a power of two of elements, so that every row starts at a
    // round address (16 bytes, not 29).
    columns = std::clamp(columns, 1, maximumColumns);
    int rounded = 1;
    while (rounded * 2 <= columns)
        rounded *= 2;
    return rounded;
}

void MemoryWindowView::updateGroupSize()
{
    if (m_automaticColumns) {
        m_groupSize = 0;
        return;
    }
    const int group = 8 / int(m_elementSize);
    m_groupSize = (group >= m_columns || m_columns % group != 0) ? 0 : group;
}

void MemoryWindowView::updateAutomaticCount()
{
    if (!isVisible() || !m_automaticCount || m_cells.empty())
        return;
    const int capacity = visibleCapacity();
    if (capacity == m_used)
        return;
    if (capacity > int(m_cells.size()))
        emit delayedRefreshRequired();
    else
        m_used = capacity;
}

void MemoryWindowView::updateScrollRanges()
{
    const int horizontalMaximum = std::max(0, lineWidth() - m_visibleWidth);
    m_horizontal->blockSignals(true);
    m_horizontal->setRange(0, horizontalMaximum);
    m_horizontal->setPageStep(std::max(1, m_visibleWidth));
    m_horizontal->blockSignals(false);
    const int verticalMaximum = m_automaticCount ? 0 : std::max(0, rowCount() - m_visibleLines);
    m_vertical->blockSignals(true);
    m_vertical->setRange(0, verticalMaximum);
    m_vertical->setPageStep(std::max(1, m_visibleLines));
    m_vertical->blockSignals(false);
    setTopRow(m_topRow);
    setHorizontalOffset(m_horizontalOffset);
}

void MemoryWindowView::updateFirstIndex()
{
    const int allocated = int(m_cells.size());
    switch (m_addressOrder) {
    case 1:
        m_firstIndex = allocated - 1;
        break;
    case 2:
        m_firstIndex = m_used - 1;
        break;
    case 3:
        m_firstIndex = allocated - m_used;
        break;
    default:
        m_firstIndex = 0;
    }
    m_firstIndex = std::max(0, m_firstIndex);
}

void MemoryWindowView::layout(int w, int h)
{
    const int barWidth = m_vertical->sizeHint().width();
    const int barHeight = m_horizontal->sizeHint().height();
    if (w - barWidth - 6 < 0 || h - 1 < 0)
        return;
    m_visibleWidth = (w - barWidth - 6) / m_cellWidth;
    m_visibleLines = m_automaticColumns ? (h - 1) / m_lineSpacing : (h - barHeight - 1) / m_lineSpacing;
    m_visibleLines = std::max(1, m_visibleLines);
    if (m_used == 0) {
        m_vertical->hide();
        m_horizontal->hide();
        m_corner->hide();
        return;
    }
    if (m_automaticColumns) {
        m_horizontal->hide();
        m_corner->hide();
        m_vertical->setGeometry(w - barWidth, 0, barWidth, h);
    } else {
        m_horizontal->setGeometry(0, h - barHeight, w - barWidth, barHeight);
        m_corner->setGeometry(w - barWidth, h - barHeight, barWidth, barHeight);
        m_vertical->setGeometry(w - barWidth, 0, barWidth, h - barHeight);
        m_horizontal->show();
        m_corner->show();
    }
    m_vertical->show();
}

int MemoryWindowView::dataColumn(int position) const
{
    const int c = position % m_columns;
    return (m_digits + 1) * c + m_addressDigits + 2 + (m_groupSize ? c / m_groupSize : 0);
}

int MemoryWindowView::textColumn(int position) const
{
    const int c = position % m_columns;
    if (m_viewMode == 2)
        return m_addressDigits + 2 + c;
    return c + m_columns * (m_digits + 1) + m_addressDigits + 3 + (m_groupSize ? (m_columns - 1) / m_groupSize : 0);
}

int MemoryWindowView::lineWidth() const
{
    const int groups = m_groupSize ? (m_columns - 1) / m_groupSize : 0;
    switch (m_viewMode) {
    case 1:
        return m_addressDigits + 1 + (m_digits + 1) * m_columns + groups;
    case 2:
        return m_addressDigits + m_columns + 2;
    default:
        return m_addressDigits + 3 + (m_digits + 2) * m_columns + groups;
    }
}

bool MemoryWindowView::visibleCellRange(int &first, int &last) const
{
    if (m_used == 0)
        return false;
    const int firstPosition = m_topRow * m_columns;
    const int lastPosition = std::min(m_used, (m_topRow + std::max(1, m_visibleLines)) * m_columns) - 1;
    if (lastPosition < firstPosition)
        return false;
    const int a = cellAt(firstPosition);
    const int b = cellAt(lastPosition);
    first = std::clamp(std::min(a, b), 0, m_used - 1);
    last = std::clamp(std::max(a, b), 0, m_used - 1);
    return true;
}

int MemoryWindowView::cellAt(int position) const
{
    return backwards() ? m_firstIndex - position : m_firstIndex + position;
}

unsigned MemoryWindowView::addressOfPosition(int position) const
{
    return m_start + unsigned(cellAt(position)) * m_elementSize;
}

int MemoryWindowView::positionOfAddress(unsigned address) const
{
    const int index = int((address - m_start) / m_elementSize);
    return backwards() ? m_firstIndex - index : index - m_firstIndex;
}

QPoint MemoryWindowView::pixelOf(int column, int row) const
{
    return QPoint((column - m_horizontalOffset) * m_cellWidth + 3, (row - m_topRow) * m_lineSpacing + 1);
}

MemoryWindowView::Hit MemoryWindowView::hitTest(int x, int r) const
{
    Hit hit;
    const int C = m_columns;
    const int D = m_digits;
    const int G = m_groupSize;
    if (x < m_addressDigits + 2 || r < 0)
        return hit;
    int rel = x - m_addressDigits - 2;
    if (m_viewMode != 2) {
        if (G) {
            if (rel < (C - 1) / G + (D + 1) * C - 1) {
                const int groupWidth = (D + 1) * G + 1;
                const int f = rel % groupWidth;
                hit.hit = true;
                hit.area = DataArea;
                hit.position = r * C + (rel / groupWidth) * G + std::min(f / (D + 1), G - 1);
                if (f < (D + 1) * G) {
                    hit.digit = f % (D + 1);
                    hit.onCharacter = hit.digit != D;
                }
                if (hit.digit >= D)
                    hit.digit = D - 1;
                hit.inRange = hit.position < m_used;
                return hit;
            }
            rel -= (D + 1) * C + 1 + (C - 1) / G;
        } else {
            if (rel < (D + 1) * C - 1) {
                hit.hit = true;
                hit.area = DataArea;
                hit.digit = rel % (D + 1);
                hit.onCharacter = hit.digit != D;
                if (hit.digit >= D)
                    hit.digit = D - 1;
                hit.position = r * C + rel / (D + 1);
                hit.inRange = hit.position < m_used;
                return hit;
            }
            rel -= (D + 1) * C + 1;
        }
    }
    if (rel < 0 || rel >= C)
        return hit;
    hit.hit = true;
    hit.area = TextArea;
    hit.position = r * C + rel;
    hit.onCharacter = true;
    hit.inRange = hit.position < m_used;
    return hit;
}

MemoryWindowView::Hit MemoryWindowView::hitTestPixel(const QPoint &point) const
{
    const int column = floorDiv(point.x() - 3, m_cellWidth) + m_horizontalOffset;
    const int row = floorDiv(point.y() - 1, m_lineSpacing) + m_topRow;
    return hitTest(column, row);
}

void MemoryWindowView::setTopRow(int row)
{
    const int maximum = std::max(0, rowCount() - m_visibleLines);
    row = std::clamp(row, 0, maximum);
    if (row != m_topRow) {
        m_topRow = row;
        m_imageStale = true;
        update();
    }
    m_vertical->blockSignals(true);
    m_vertical->setValue(row);
    m_vertical->blockSignals(false);
}

void MemoryWindowView::setHorizontalOffset(int offset)
{
    const int maximum = std::max(0, lineWidth() + 1 - m_visibleWidth);
    offset = std::clamp(offset, 0, maximum);
    if (offset != m_horizontalOffset) {
        m_horizontalOffset = offset;
        m_imageStale = true;
        update();
    }
    m_horizontal->blockSignals(true);
    m_horizontal->setValue(offset);
    m_horizontal->blockSignals(false);
}

// --- texts --------------------------------------------------------------------------------------

std::uint32_t MemoryWindowView::mask() const
{
    return m_elementSize == 1 ? 0xFFu : m_elementSize == 2 ? 0xFFFFu : 0xFFFFFFFFu;
}

QString MemoryWindowView::cellsText() const
{
    if (m_used == 0)
        return QString();
    QStringList cells;
    for (int position = 0; position < m_used; ++position) {
        const int index = cellAt(position);
        if (index < 0 || index >= m_used)
            continue;
        const MemoryCell &shown = m_cells[std::size_t(index)];
        QString text = shown.flags & MemoryCell::Valid ? valueText(shown.value, true).trimmed() : m_placeholder;
        if (shown.flags & MemoryCell::Changed)
            text += QLatin1Char('*');
        cells << text;
    }
    return addressText(m_start) + QStringLiteral(": ") + cells.join(QLatin1Char(' '));
}

QString MemoryWindowView::valueText(std::uint32_t value, bool justified) const
{
    QString text;
    if (m_signed)
        text = QString::number(qlonglong(signExtended(value, m_elementSize)), m_radix);
    else
        text = QString::number(qulonglong(value & mask()), m_radix);
    text = text.toUpper();
    if (justified && text.size() < m_digits)
        text = QString(m_digits - int(text.size()), m_radix == 10 ? QLatin1Char(' ') : QLatin1Char('0')) + text;
    return text;
}

QString MemoryWindowView::addressText(unsigned address) const
{
    return QStringLiteral("%1").arg(address, m_addressDigits, 16, QLatin1Char('0')).toUpper();
}

QChar MemoryWindowView::cellCharacter(std::uint32_t value) const
{
    const QChar ch(char16_t(m_elementSize == 1 ? value & 0xFF : value & 0xFFFF));
    if (!ch.isPrint())
        return QLatin1Char('.');
    if (m_elementSize > 1) {
        // A character the fixed font has no glyph for would come from another font, as a box
        // or out of the grid.
        const QFontMetrics metrics(font());
        const QRect box = metrics.boundingRect(ch);
        if (!metrics.inFont(ch) || box.width() > m_cellWidth || box.height() > m_fontHeight)
            return QLatin1Char('.');
    }
    return ch;
}

// --- selection ----------------------------------------------------------------------------------

unsigned MemoryWindowView::selectionFirst() const
{
    return std::min(m_anchor, m_end);
}

unsigned MemoryWindowView::selectionLast() const
{
    return std::max(m_anchor, m_end) + m_elementSize - 1;
}

bool MemoryWindowView::positionSelected(int position) const
{
    if (!hasSelection())
        return false;
    const unsigned address = addressOfPosition(position);
    return address >= std::min(m_anchor, m_end) && address <= std::max(m_anchor, m_end);
}

// --- drawing ------------------------------------------------------------------------------------

void MemoryWindowView::drawContents(QPainter *painter)
{
    painter->fillRect(rect(), QColor(0xFF, 0xFF, 0xFF));
    if (m_used == 0) {
        if (!m_messagePixmap.isNull()) {
            const QSize size = m_messagePixmap.deviceIndependentSize().toSize();
            painter->drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, m_messagePixmap);
        }
        return;
    }
    painter->setFont(font());
    const QPalette &colours = palette();
    const QColor normal = colours.color(QPalette::Active, QPalette::Text);
    const QColor dim = colours.color(QPalette::Disabled, QPalette::Text);
    const QColor changed(Qt::red);
    const QColor highlight = colours.color(QPalette::Active, QPalette::Highlight);
    const QColor highlighted = colours.color(QPalette::Active, QPalette::HighlightedText);
    const int C = m_columns;
    const int D = m_digits;
    int baseline = m_ascent + 1;
    const int x0 = 3 - m_horizontalOffset * m_cellWidth;
    const int bottom = height();
    // The last selected position in display order, for the fill between cells.
    int lastSelected = -1;
    if (hasSelection() && m_cursorArea == DataArea)
        for (int p = m_used - 1; p >= 0; --p)
            if (positionSelected(p)) {
                lastSelected = p;
                break;
            }
    for (int row = m_topRow; row * C < m_used && baseline - m_ascent < bottom; ++row, baseline += m_lineSpacing) {
        const int first = row * C;
        const int count = std::min(C, m_used - first);
        painter->setPen(dim);
        painter->drawText(x0, baseline, addressText(addressOfPosition(first)));
        if (m_viewMode != 2) {
            int x = x0 + (m_addressDigits + 2) * m_cellWidth;
            for (int c = 0; c < count; ++c) {
                const int p = first + c;
                const MemoryCell &cell = m_cells[std::size_t(cellAt(p))];
                const bool groupEnd = m_groupSize && (c + 1) % m_groupSize == 0;
                const bool selected = m_cursorArea == DataArea && positionSelected(p);
                if (selected) {
                    int w = D;
                    if (c != count - 1 && p != lastSelected)
                        w += groupEnd ? 2 : 1;
                    painter->fillRect(x, baseline - m_ascent, w * m_cellWidth, m_lineSpacing, highlight);
                }
                QString text;
                QColor colour;
                if (p == m_cursorCell && m_wholeElementEditing && !m_decimalBuffer.isEmpty()) {
                    text = m_decimalBuffer.rightJustified(D, QLatin1Char(' '));
                    colour = selected ? highlighted : changed;
                } else {
                    const bool valid = cell.flags & MemoryCell::Valid;
                    text = valid ? valueText(cell.value, true) : m_placeholder;
                    colour = selected ? highlighted
                             : !valid ? dim
                             : (cell.flags & MemoryCell::Changed) ? changed
                                                                  : normal;
                }
                painter->setPen(colour);
                painter->drawText(x, baseline, text);
                x += (D + 1 + (groupEnd ? 1 : 0)) * m_cellWidth;
            }
        }
        if (m_viewMode != 1) {
            for (int c = 0; c < count; ++c) {
                const int p = first + c;
                const MemoryCell &cell = m_cells[std::size_t(cellAt(p))];
                const int x = x0 + textColumn(p) * m_cellWidth;
                const bool valid = cell.flags & MemoryCell::Valid;
                const QString ch = valid ? QString(cellCharacter(cell.value)) : QStringLiteral("-");
                if (m_cursorArea == TextArea && positionSelected(p)) {
                    painter->fillRect(x, baseline - m_ascent, m_cellWidth, m_lineSpacing, highlight);
                    painter->setPen(highlighted);
                } else {
                    painter->setPen((cell.flags & MemoryCell::Changed) ? changed : valid ? normal : dim);
                }
                painter->drawText(x, baseline, ch);
            }
        }
    }
}

QRect MemoryWindowView::cursorRect() const
{
    if (m_cursorArea == NoArea || m_used == 0)
        return {};
    const int row = m_cursorCell / m_columns;
    QRect box;
    if (m_viewMode != 2) {
        const QPoint data = pixelOf(dataColumn(m_cursorCell), row);
        box |= QRect(data, QSize(m_digits * m_cellWidth, m_lineSpacing));
    }
    if (m_viewMode != 1) {
        const QPoint text = pixelOf(textColumn(m_cursorCell), row);
        box |= QRect(text, QSize(m_cellWidth, m_lineSpacing));
    }
    return box;
}

// The cursor is the picture's own pixels exclusive-or'ed with one colour, so its glyphs stay
// readable and taking it away is repainting the image.
void MemoryWindowView::drawCursor(QPainter *painter)
{
    if (m_cursorArea == NoArea || m_used == 0 || m_cursorCell >= m_used)
        return;
    const QPalette &colours = palette();
    const QRgb xorRgb = (colours.color(QPalette::Button).rgb() ^ colours.color(QPalette::Text).rgb()) & 0xFFFFFF;
    const QColor xorColour = QColor::fromRgb(xorRgb);
    const int row = m_cursorCell / m_columns;
    auto box = [&](int column, int characters, bool filled) {
        const QRect r(pixelOf(column, row), QSize(characters * m_cellWidth, m_lineSpacing));
        const QRect inside = r.intersected(m_image.rect());
        if (inside.isEmpty())
            return;
        QImage piece = m_image.copy(inside);
        QPainter p(&piece);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QRect local = r.translated(-inside.topLeft());
        if (filled) {
            p.fillRect(local, xorColour);
        } else {
            p.setPen(xorColour);
            p.drawRect(local.adjusted(0, 0, -1, -1));
        }
        p.end();
        painter->drawImage(inside.topLeft(), piece);
    };
    if (m_cursorArea == DataArea) {
        if (m_wholeElementEditing)
            box(dataColumn(m_cursorCell), m_digits, true);
        else
            box(dataColumn(m_cursorCell) + m_cursorDigit, 1, true);
        if (m_viewMode != 1)
            box(textColumn(m_cursorCell), 1, false);
    } else {
        if (m_viewMode != 2)
            box(dataColumn(m_cursorCell), m_digits, false);
        box(textColumn(m_cursorCell), 1, true);
    }
}

void MemoryWindowView::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    if (m_imageStale || m_image.size() != size() * ratio) {
        m_image = QImage(size() * ratio, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(ratio);
        QPainter offscreen(&m_image);
        drawContents(&offscreen);
        m_imageStale = false;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    if (m_blinkPhase)
        drawCursor(&painter);
}

void MemoryWindowView::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    beginUpdate();
    m_image = QImage();
    endUpdate(UpdateLayout | UpdateAutoColumns | UpdateGroupSize | UpdateScrollRanges | UpdateAutoCount |
              UpdateFirstIndex);
}

// --- cursor -------------------------------------------------------------------------------------

void MemoryWindowView::startBlinking()
{
    if (m_cursorArea == NoArea || m_dragging || !m_hasFocus)
        return;
    m_blinkPhase = true;
    update(cursorRect());
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        m_blinkTimer->start(flash / 2);
}

void MemoryWindowView::stopBlinking()
{
    m_blinkTimer->stop();
    if (m_blinkPhase) {
        m_blinkPhase = false;
        update(cursorRect());
    }
}

void MemoryWindowView::blinkCursor()
{
    if (!m_hasFocus || m_dragging)
        return;
    m_blinkPhase = !m_blinkPhase;
    update(cursorRect());
}

void MemoryWindowView::scrollIntoView(int position)
{
    const int row = position / m_columns;
    if (row < m_topRow)
        setTopRow(row);
    else if (row >= m_topRow + m_visibleLines)
        setTopRow(row - m_visibleLines + 1);
    const int first = m_viewMode == 2 ? textColumn(position) : dataColumn(position);
    const int last = m_viewMode == 1 ? dataColumn(position) + m_digits : textColumn(position) + 1;
    const int wanted = m_cursorArea == TextArea ? textColumn(position) : dataColumn(position);
    if (wanted < m_horizontalOffset || first < m_horizontalOffset)
        setHorizontalOffset(std::min(wanted, first));
    else if (last > m_horizontalOffset + m_visibleWidth)
        setHorizontalOffset(last - m_visibleWidth);
}

void MemoryWindowView::moveCursor(int position, int digit)
{
    if (m_cursorArea == NoArea || position < 0 || position >= m_used)
        return;
    if (position == m_cursorCell && digit == m_cursorDigit)
        return;
    stopBlinking();
    m_cursorCell = position;
    m_cursorDigit = digit;
    scrollIntoView(position);
    m_decimalBuffer.clear();
    m_imageStale = true;
    update();
    startBlinking();
}

void MemoryWindowView::moveRight()
{
    const bool digitEditing = m_cursorArea == DataArea && !m_wholeElementEditing;
    if (digitEditing && m_cursorDigit < m_digits - 1) {
        moveCursor(m_cursorCell, m_cursorDigit + 1);
        return;
    }
    const int digit = digitEditing ? 0 : m_cursorDigit;
    if (m_cursorCell >= m_used - 1) {
        const int next = m_cursorCell - m_columns + 1;
        moveStartAddressDownLine();
        moveCursor(next, digit);
        return;
    }
    moveCursor(m_cursorCell + 1, digit);
}

void MemoryWindowView::moveLeft()
{
    const bool digitEditing = m_cursorArea == DataArea && !m_wholeElementEditing;
    if (digitEditing && m_cursorDigit > 0) {
        moveCursor(m_cursorCell, m_cursorDigit - 1);
        return;
    }
    const int digit = digitEditing ? m_digits - 1 : m_cursorDigit;
    if (m_cursorCell <= 0) {
        moveStartAddressUpLine();
        moveCursor(m_columns - 1, digit);
        return;
    }
    moveCursor(m_cursorCell - 1, digit);
}

// --- keyboard -----------------------------------------------------------------------------------

bool MemoryWindowView::valueFits(std::int64_t value) const
{
    const int bits = 8 * int(m_elementSize);
    if (m_signed)
        return value >= -(std::int64_t(1) << (bits - 1)) && value <= (std::int64_t(1) << (bits - 1)) - 1;
    return value >= 0 && (std::uint64_t(value) & mask()) == std::uint64_t(value);
}

void MemoryWindowView::acceptValue(int position, std::uint32_t value, bool advance)
{
    const int index = cellAt(position);
    MemoryCell &cell = m_cells[std::size_t(index)];
    if (value != cell.value) {
        unsigned written = value;
        const unsigned address = m_start + unsigned(index) * m_elementSize;
        emit entryChanged(address, written);
        // The receiver may have cleared the cells (a failed write): look the cell up again.
        if (index < m_used && written != m_cells[std::size_t(index)].value)
            storeCell(address, written);
        m_imageStale = true;
        update();
    }
    if (advance)
        moveRight();
}

bool MemoryWindowView::editKey(QKeyEvent *event)
{
    if (m_cursorArea == NoArea || m_cursorCell < 0 || m_cursorCell >= m_used)
        return false;
    const MemoryCell &cell = m_cells[std::size_t(cellAt(m_cursorCell))];
    if (!(cell.flags & MemoryCell::Valid))
        return false;
    const QString text = event->text();
    if (m_cursorArea == TextArea) {
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        const std::uint32_t value = text.at(0).unicode();
        if (!valueFits(std::int64_t(value)) && !m_signed)
            return false;
        acceptValue(m_cursorCell, value & mask(), true);
        return true;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (!m_wholeElementEditing) {
        if (text.size() != 1)
            return false;
        const int digit = QString(text.at(0)).toInt(nullptr, 16);
        const QChar ch = text.at(0).toUpper();
        if (!ch.isDigit() && (ch < QLatin1Char('A') || ch > QLatin1Char('F')))
            return false;
        if (digit >= m_radix)
            return false;
        QString current = valueText(cell.value, true);
        if (m_cursorDigit >= current.size())
            return false;
        current[m_cursorDigit] = ch;
        bool ok = false;
        const qulonglong parsed = current.toULongLong(&ok, m_radix);
        if (!ok || !valueFits(std::int64_t(parsed)))
            return false;
        acceptValue(m_cursorCell, std::uint32_t(parsed), true);
        return true;
    }
    // Whole elements in decimal: the digits typed so far, written as they grow.
    QString buffer = m_decimalBuffer;
    if (event->key() == Qt::Key_Backspace) {
        if (buffer.isEmpty())
            return true;
        buffer.chop(1);
    } else if (text == QLatin1String("-")) {
        if (!buffer.isEmpty() || !m_signed)
            return true;
        buffer = text;
    } else if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128) {
        buffer += text;
    } else {
        return false;
    }
    if (buffer == m_decimalBuffer)
        return true;
    bool ok = true;
    const std::int64_t value = (buffer.isEmpty() || buffer == QLatin1String("-")) ? 0 : buffer.toLongLong(&ok);
    if (!ok || !valueFits(value))
        return true;
    m_decimalBuffer = buffer;
    m_imageStale = true;
    update();
    acceptValue(m_cursorCell, std::uint32_t(value) & mask(), false);
    return true;
}

void MemoryWindowView::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (control && event->key() == Qt::Key_E) {
        stopBlinking();
        if (m_cursorArea == DataArea && m_viewMode == 0) {
            m_cursorArea = TextArea;
        } else if (m_cursorArea == TextArea && m_viewMode == 0) {
            m_cursorArea = DataArea;
            m_cursorDigit = 0;
        }
        m_imageStale = true;
        if (hasSelection())
            update();
        startBlinking();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        moveRight();
        return;
    case Qt::Key_Left:
        moveLeft();
        return;
    case Qt::Key_Up:
        if (m_cursorCell - m_columns < 0) {
            stopBlinking();
            moveStartAddressUpLine();
            startBlinking();
        } else {
            moveCursor(m_cursorCell - m_columns, m_cursorDigit);
        }
        return;
    case Qt::Key_Down:
        if (m_cursorCell + m_columns >= m_used) {
            stopBlinking();
            moveStartAddressDownLine();
            startBlinking();
        } else {
            moveCursor(m_cursorCell + m_columns, m_cursorDigit);
        }
        return;
    case Qt::Key_Home:
        moveCursor(0, 0);
        return;
    case Qt::Key_End:
        moveCursor(m_used - 1, lastDigit());
        return;
    case Qt::Key_PageUp: {
        const int target = m_cursorCell - m_visibleLines * m_columns;
        if (target < 0)
            pageUp();
        else
            moveCursor(target, m_cursorDigit);
        return;
    }
    case Qt::Key_PageDown: {
        const int target = m_cursorCell + m_visibleLines * m_columns;
        if (target >= m_used)
            pageDown();
        else
            moveCursor(target, m_cursorDigit);
        return;
    }
    default:
        break;
    }
    if (!editKey(event))
        QFrame::keyPressEvent(event);
}

// --- focus and mouse ----------------------------------------------------------------------------

void MemoryWindowView::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    m_hasFocus = true;
    if (m_used == 0) {
        if (event->reason() == Qt::TabFocusReason)
            focusNextChild();
        else if (event->reason() == Qt::BacktabFocusReason)
            focusPreviousChild();
    }
    startBlinking();
}

void MemoryWindowView::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    m_hasFocus = false;
    stopBlinking();
    const bool onlyMinus = m_decimalBuffer == QLatin1String("-");
    m_decimalBuffer.clear();
    if (onlyMinus) {
        m_imageStale = true;
        update();
    }
}

void MemoryWindowView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    m_lastMouse = event->position().toPoint();
    stopBlinking();
    m_decimalBuffer.clear();
    const Hit hit = hitTestPixel(m_lastMouse);
    if (hit.hit && hit.inRange && hit.onCharacter) {
        m_cursorArea = hit.area;
        m_cursorCell = hit.position;
        m_cursorDigit = m_wholeElementEditing ? 0 : hit.digit;
        const unsigned address = addressOfPosition(hit.position);
        if ((event->modifiers() & Qt::ShiftModifier) && m_anchorSet) {
            m_end = address;
            m_endSet = true;
        } else {
            m_anchor = address;
            m_anchorSet = true;
            m_endSet = false;
        }
    } else if (m_viewMode == 0) {
        m_cursorArea = NoArea;
    }
    m_dragging = true;
    m_imageStale = true;
    repaint();
    m_mouseTimer->start(50);
}

void MemoryWindowView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    m_mouseTimer->stop();
    m_dragging = false;
    startBlinking();
}

void MemoryWindowView::mouseMoveEvent(QMouseEvent *event)
{
    m_lastMouse = event->position().toPoint();
    if (m_dragging)
        return;
    const Hit hit = hitTestPixel(m_lastMouse);
    setCursor(hit.hit && hit.inRange && hit.onCharacter ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void MemoryWindowView::mouseTick()
{
    if (!m_dragging || m_used == 0)
        return;
    int column = floorDiv(m_lastMouse.x() - 3, m_cellWidth) + m_horizontalOffset;
    int row = floorDiv(m_lastMouse.y() - 1, m_lineSpacing) + m_topRow;
    if (row < m_topRow && m_topRow == 0) {
        moveStartAddressUpLine();
        row = 0;
    } else if (row >= rowCount()) {
        moveStartAddressDownLine();
        row = rowCount() - 1;
    }
    if (column < 0 || column > lineWidth())
        return;
    if (row < m_topRow)
        setTopRow(row);
    else if (row >= m_topRow + m_visibleLines)
        setTopRow(row - m_visibleLines + 1);
    const Hit hit = hitTest(column, row);
    if (hit.hit && hit.inRange && hit.onCharacter && hit.area == m_cursorArea) {
        m_cursorCell = hit.position;
        m_cursorDigit = m_wholeElementEditing ? 0 : hit.digit;
        m_end = addressOfPosition(hit.position);
        m_endSet = m_anchorSet;
        m_imageStale = true;
        update();
    }
}

void MemoryWindowView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (delta.x() != 0 && delta.y() == 0) {
        setHorizontalOffset(m_horizontalOffset - delta.x() / 120);
    } else if (event->buttons() != Qt::NoButton || event->modifiers() != Qt::NoModifier) {
        if (delta.y() < 0)
            pageDown();
        else
            pageUp();
    } else {
        const int n = delta.y() / 30;
        if (m_topRow - n < 0)
            moveStartAddressUpLines(n);
        else if (m_topRow - n + m_visibleLines > rowCount())
            moveStartAddressDownLines(-n);
        else
            setTopRow(m_topRow - n);
    }
    event->accept();
}

// --- scrolling and the start address ------------------------------------------------------------

void MemoryWindowView::vScrollBarValueChanged(int value)
{
    setTopRow(value);
}

void MemoryWindowView::hScrollBarValueChanged(int value)
{
    setHorizontalOffset(value);
}

void MemoryWindowView::pageDown()
{
    if (m_topRow + m_visibleLines >= rowCount())
        moveStartAddressDownPage();
    else
        setTopRow(m_topRow + m_visibleLines);
}

void MemoryWindowView::pageUp()
{
    if (m_topRow == 0)
        moveStartAddressUpPage();
    else
        setTopRow(m_topRow - m_visibleLines);
}

void MemoryWindowView::moveStartAddressDownLines(int lines)
{
    const int delta = lines * m_columns * int(m_elementSize);
    emit adjustStartAddress(backwards() ? -delta : delta);
}

void MemoryWindowView::moveStartAddressUpLines(int lines)
{
    const int delta = lines * m_columns * int(m_elementSize);
    emit adjustStartAddress(backwards() ? delta : -delta);
}

void MemoryWindowView::moveStartAddressDownLine()
{
    moveStartAddressDownLines(1);
}

void MemoryWindowView::moveStartAddressUpLine()
{
    moveStartAddressUpLines(1);
}

void MemoryWindowView::moveStartAddressDownPage()
{
    moveStartAddressDownLines(m_visibleLines);
}

void MemoryWindowView::moveStartAddressUpPage()
{
    moveStartAddressUpLines(m_visibleLines);
}

// --- tooltip ------------------------------------------------------------------------------------

QString MemoryWindowView::toolTipText(const QPoint &point, QRect *rect) const
{
    const Hit hit = hitTestPixel(point);
    if (!hit.hit || !hit.inRange)
        return {};
    const int index = cellAt(hit.position);
    const MemoryCell &cell = m_cells[std::size_t(index)];
    const unsigned address = m_start + unsigned(index) * m_elementSize;
    const QString dark = palette().color(QPalette::Dark).name();
    QString valuePart;
    if (hit.onCharacter && (cell.flags & MemoryCell::Valid)) {
        const std::uint32_t value = cell.value & mask();
        const int bits = 8 * int(m_elementSize);
        struct Row {
            int code;
            const char *label;
        };
        static const Row rows[] = {{FormatBinary, "binary"}, {FormatOctal, "octal"}, {FormatDecimal, "decimal"},
                                   {FormatUnsignedDecimal, "unsigned"}, {FormatHexadecimal, "hexadecimal"}};
        QString table;
        for (const Row &row : rows) {
            if (!extendedTipFormatEnabled(row.code))
                continue;
            QString text;
            switch (row.code) {
            case FormatBinary:
                text = QStringLiteral("%1").arg(qulonglong(value), bits, 2, QLatin1Char('0'));
                break;
            case FormatOctal:
                text = QStringLiteral("%1").arg(qulonglong(value), (bits - 1) / 3 + 1, 8, QLatin1Char('0'));
                break;
            case FormatDecimal:
                text = QString::number(qlonglong(signExtended(value, m_elementSize)));
                break;
            case FormatUnsignedDecimal:
                text = QString::number(qulonglong(value));
                break;
            default:
                text = QStringLiteral("%1").arg(qulonglong(value), bits / 4, 16, QLatin1Char('0')).toUpper();
            }
            table += tooltipRowColoured(QString::fromLatin1(row.label), text, dark);
        }
        if (!table.isEmpty())
            valuePart = QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>") + addressText(address) +
                        QStringLiteral("</u>&nbsp;&nbsp;&nbsp;</b></center><p><table border=\"0\" cellpadding=\"0\" "
                                       "cellspacing=\"0\">") +
                        table + QStringLiteral("</table></p>");
    }
    QString selectionPart;
    if (hasSelection()) {
        const unsigned low = std::min(m_anchor, m_end);
        const unsigned high = std::max(m_anchor, m_end);
        if (address >= low && (address < high || (address == high && hit.onCharacter))) {
            selectionPart = QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>") + addressText(low) +
                            QStringLiteral("</u> to <u>") + addressText(high + m_elementSize - 1) +
                            QStringLiteral("</u>&nbsp;&nbsp;&nbsp;</b></center><p><table border=\"0\" cellpadding=\"0\" "
                                           "cellspacing=\"0\"><tr><td width=\"100%\" align=\"center\"><i>") +
                            QString::number(qulonglong(high - low + m_elementSize)) +
                            QStringLiteral(" bytes selected</i></td></tr></table></p>");
        }
    }
    if (rect) {
        const int row = hit.position / m_columns;
        if (!valuePart.isEmpty()) {
            if (hit.area == TextArea)
                *rect = QRect(pixelOf(textColumn(hit.position), row), QSize(m_cellWidth, m_lineSpacing));
            else
                *rect = QRect(pixelOf(dataColumn(hit.position), row), QSize(m_digits * m_cellWidth, m_lineSpacing));
        } else {
            const int column = floorDiv(point.x() - 3, m_cellWidth) + m_horizontalOffset;
            *rect = QRect(pixelOf(column, row), QSize(m_cellWidth, m_lineSpacing));
        }
    }
    return valuePart + selectionPart;
}

bool MemoryWindowView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QRect box;
        const QString text = toolTipText(help->pos(), &box);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this, box);
        return true;
    }
    return QFrame::event(event);
}
