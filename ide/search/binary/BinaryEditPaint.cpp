// The binary editor's display: the dump drawn into a back buffer, the caret drawn over it with
// exclusive-or in each paint, blinking, scrolling, the mouse, the context menu and the
// editor's three own actions.
#include "ide/search/binary/BinaryEdit.h"

#include "ide/commands/icons/CommandIcons.h"
#include "ide/search/binary/BinaryEditInterface.h"
#include "kit/KestPopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

void BinaryEdit::createActions()
{
    struct ActionRow {
        QAction *BinaryEdit::*member;
        const char *name, *text, *menuText, *key, *icon;
        bool toggle;
        void (BinaryEdit::*slot)();
    };
    static constexpr ActionRow rows[] = {
        {&BinaryEdit::m_extendFileAction, "edit-toggle-extend-file", "Toggle Extend File", "Toggle Extend File",
         "Ctrl+E", "insert-file", true, &BinaryEdit::toggleExtendFile},
        {&BinaryEdit::m_textHexAction, "edit-toggle-text-hex", "Toggle Text Hex", "Toggle Text input mode", "Ctrl+T",
         "switch-case", true, &BinaryEdit::toggleTextHex},
        {&BinaryEdit::m_goToLineAction, "edit-go-to-line", "Go to Line", "&Go to Line", "Ctrl+G", "go-to-line", false,
         &BinaryEdit::gotoLine},
    };
    for (const ActionRow &row : rows) {
        auto *action = new QAction(QIcon(commandIcon(QLatin1String(row.icon))), QLatin1String(row.menuText), this);
        action->setObjectName(QLatin1String(row.name));
        action->setToolTip(QLatin1String(row.text));
        action->setShortcut(QKeySequence(QLatin1String(row.key)));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setCheckable(row.toggle);
        connect(action, &QAction::triggered, this, row.slot);
        addAction(action);
        this->*row.member = action;
    }
    m_extendFileAction->setChecked(true);
}

void BinaryEdit::refresh()
{
    m_dumpDirty = true;
    update();
}

void BinaryEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        const QFontMetrics metrics(font());
        m_fontHeight = metrics.height();
        m_lineSpacing = qMax(1, metrics.lineSpacing());
        m_charWidth = qMax(1, metrics.horizontalAdvance(QLatin1Char(' ')));
        m_ascent = metrics.ascent();
        m_backBuffer = QImage();
        refresh();
    }
    QFrame::changeEvent(event);
}

int BinaryEdit::visibleLines() const { return contentsRect().height() / m_lineSpacing; }

QChar BinaryEdit::byteCharacter(int value)
{
    // Control codes have no glyph of their own; they show as '.', so that '?' stays the mark of
    // a byte that could not be read.
    const bool control = value < 0x20 || (value >= 0x7F && value < 0xA0);
    return control ? QChar(u'.') : QChar(char16_t(value));
}

bool BinaryEdit::prepareGlyphs()
{
    if (m_rawFont.isValid() && m_glyphFont == font())
        return true;
    m_glyphFont = font();
    m_rawFont = QRawFont::fromFont(font());
    if (!m_rawFont.isValid())
        return false;
    QString all;
    for (int value = 0; value < 256; ++value)
        all += byteCharacter(value);
    const QList<quint32> bytes = m_rawFont.glyphIndexesForString(all);
    const QList<quint32> digits = m_rawFont.glyphIndexesForString(QStringLiteral("0123456789ABCDEF"));
    const QList<quint32> unknown = m_rawFont.glyphIndexesForString(QStringLiteral("?"));
    if (bytes.size() != 256 || digits.size() != 16 || unknown.size() != 1) {
        m_rawFont = QRawFont();
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), m_byteGlyphs.begin());
    std::copy(digits.begin(), digits.end(), m_digitGlyphs.begin());
    m_unknownGlyph = unknown.first();
    return true;
}

void BinaryEdit::drawDump(QPainter &p)
{
    const QRect area = contentsRect();
    const QPalette &palette = this->palette();
    const QColor midlight = palette.color(QPalette::Midlight), text = palette.color(QPalette::Text);
    const int c = m_charWidth, aw = addressWidth(), hx = hexX(), ax = asciiX();
    p.setFont(font());
    p.fillRect(QRect(QPoint(0, 0), area.size()), Qt::white);
    p.fillRect(0, 0, aw, area.height(), midlight);
    p.setPen(Qt::white);
    p.drawLine(aw, 0, aw, area.height());
    p.setPen(Qt::darkGray);
    p.drawLine(aw + 1, 0, aw + 1, area.height());

    const quint32 size = m_buffer->size();
    const bool selection = m_cursor != m_anchor;
    const quint32 selStart = selectionStart(), selEnd = selectionEnd();
    const bool glyphs = prepareGlyphs();
    // The whole dump goes out as three runs of glyphs: addresses, bytes, and changed bytes.
    QList<quint32> plainGlyphs, changedGlyphs, addressGlyphs;
    QList<QPointF> plainPlaces, changedPlaces, addressPlaces;
    auto place = [](QList<quint32> &glyphsOut, QList<QPointF> &placesOut, quint32 glyph, int x, int y) {
        glyphsOut.append(glyph);
        placesOut.append(QPointF(x, y));
    };
    QString hexText, asciiText;
    static const char digits[] = "0123456789ABCDEF";
    quint64 line = m_topAddress;
    for (int baseline = m_ascent; baseline < (area.height() - 1) + m_lineSpacing - 15 && line <= 0xFFFFFFFFULL;
         baseline += m_lineSpacing, line += 16) {
        const int top = baseline - m_ascent;
        if (line <= size) {
            const int x = (aw - 5 * c) / 2 + 3;
            if (glyphs) {
                for (int d = 0; d < 5; ++d)
                    place(addressGlyphs, addressPlaces, m_digitGlyphs[(line >> (4 * (4 - d))) & 15], x + d * c, baseline);
            } else {
                p.setPen(Qt::darkGray);
                p.drawText(x, baseline, QString::number(line, 16).toUpper().rightJustified(5, QLatin1Char('0')));
            }
        }
        if (selection && line / 16 >= selStart / 16 && line / 16 <= selEnd / 16) {
            int from = line / 16 == selStart / 16 ? hx + 3 * c * int(selStart % 16) : hx;
            int to = line / 16 == selEnd / 16 ? hx + (3 * int(selEnd % 16) - 1) * c : hx + 47 * c;
            from -= c / 2;
            to += c / 2;
            if (to > from)
                p.fillRect(from, top, to - from, m_fontHeight, midlight);
        }
        hexText.clear();
        asciiText.clear();
        for (int k = 0; k < 16; ++k) {
            const quint64 address = line + quint64(k);
            if (!m_bookmarks.isEmpty() && address <= 0xFFFFFFFFULL && m_bookmarks.contains(quint32(address)))
                p.fillRect(int(hx + (3.0 * k - 0.5) * c), top, 3 * c, m_fontHeight, Qt::cyan);
            const int hexCell = hx + 3 * k * c, asciiCell = ax + k * c;
            quint8 value = 0;
            if (address < size && m_buffer->read(quint32(address), value)) {
                // Bytes changed since the file was read or saved stand out in red.
                const bool changed = m_buffer->isChanged(quint32(address));
                if (glyphs) {
                    QList<quint32> &g = changed ? changedGlyphs : plainGlyphs;
                    QList<QPointF> &at = changed ? changedPlaces : plainPlaces;
                    place(g, at, m_digitGlyphs[value >> 4], hexCell, baseline);
                    place(g, at, m_digitGlyphs[value & 15], hexCell + c, baseline);
                    place(g, at, m_byteGlyphs[value], asciiCell, baseline);
                } else {
                    p.setPen(changed ? QColor(Qt::red) : text);
                    p.drawText(hexCell, baseline, QString(QLatin1Char(digits[value >> 4])) + QLatin1Char(digits[value & 15]));
                    p.drawText(asciiCell, baseline, QString(byteCharacter(value)));
                }
            } else if (address < size) {
                if (glyphs) {
                    place(plainGlyphs, plainPlaces, m_unknownGlyph, hexCell, baseline);
                    place(plainGlyphs, plainPlaces, m_unknownGlyph, hexCell + c, baseline);
                    place(plainGlyphs, plainPlaces, m_unknownGlyph, asciiCell, baseline);
                } else {
                    p.setPen(text);
                    p.drawText(hexCell, baseline, QStringLiteral("??"));
                    p.drawText(asciiCell, baseline, QStringLiteral("?"));
                }
            }
        }
    }
    if (!glyphs)
        return;
    auto drawRun = [&](const QList<quint32> &g, const QList<QPointF> &at, const QColor &colour) {
        if (g.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_rawFont);
        run.setGlyphIndexes(g);
        run.setPositions(at);
        p.setPen(colour);
        p.drawGlyphRun(QPointF(0, 0), run);
    };
    drawRun(addressGlyphs, addressPlaces, Qt::darkGray);
    drawRun(plainGlyphs, plainPlaces, text);
    drawRun(changedGlyphs, changedPlaces, Qt::red);
}

QRect BinaryEdit::caretArea() const
{
    if (m_cursor < m_topAddress)
        return QRect();
    const int row = int((m_cursor - m_topAddress) / 16);
    return QRect(contentsRect().left(), contentsRect().top() + row * m_lineSpacing, contentsRect().width(),
                 m_lineSpacing);
}

void BinaryEdit::drawCaret(QPainter &p)
{
    if (m_cursor < m_topAddress || quint64(m_cursor - m_topAddress) / 16 > quint64(visibleLines() + 1))
        return;
    const int c = m_charWidth;
    const int column = int(m_cursor % 16);
    const int y = int((m_cursor - m_topAddress) / 16) * m_lineSpacing;
    const bool inserting = insertMode();
    const int filled = inserting ? qMax(1, c / 2) : c;
    const int hollowHex = inserting ? c : 2 * c;
    const QPalette &palette = this->palette();
    const QColor caret(QRgb((palette.color(QPalette::Button).rgb() ^ palette.color(QPalette::Text).rgb()) & 0xFFFFFF));
    p.save();
    p.translate(contentsRect().topLeft());
    // Exclusive-or keeps the byte under the caret legible.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (!m_textMode) {
        p.fillRect(hexX() + 3 * c * column + (m_highNibble ? 0 : c), y, filled, m_lineSpacing, caret);
        p.setPen(caret);
        p.setBrush(Qt::NoBrush);
        p.drawRect(asciiX() + c * column - 1, y, filled + 1, m_lineSpacing - 1);
    } else {
        p.fillRect(asciiX() + c * column, y, filled, m_lineSpacing, caret);
        p.setPen(caret);
        p.setBrush(Qt::NoBrush);
        p.drawRect(hexX() + 3 * c * column, y, hollowHex - 1, m_lineSpacing - 1);
    }
    p.restore();
}

void BinaryEdit::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const QSignalBlocker blocker(m_scrollBar);
    const QRect area = contentsRect();
    if (area.isEmpty())
        return;
    if (m_backBuffer.size() != area.size()) {
        m_backBuffer = QImage(area.size(), QImage::Format_RGB32);
        m_dumpDirty = true;
    }
    if (m_dumpDirty) {
        QPainter buffer(&m_backBuffer);
        drawDump(buffer);
        m_dumpDirty = false;
    }
    QPainter p(this);
    p.drawImage(area.topLeft(), m_backBuffer);
    if (m_caretShown)
        drawCaret(p);
}

void BinaryEdit::hideCaret()
{
    if (m_caretShown) {
        m_caretShown = false;
        update(caretArea());
    }
}

void BinaryEdit::restartBlink()
{
    if (QApplication::cursorFlashTime() > 0)
        m_blinkTimer.start(QApplication::cursorFlashTime() / 2);
}

void BinaryEdit::blinkSlot()
{
    if (m_focusCount != 0) {
        m_caretShown = !m_caretShown;
        update(caretArea());
    }
    restartBlink();
}

void BinaryEdit::focusInEvent(QFocusEvent *event)
{
    ++m_focusCount;
    QFrame::focusInEvent(event);
    m_caretShown = false;
    refresh();
    if (m_focusCount == 1)
        emit editorFocused();
}

void BinaryEdit::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    m_focusCount = 0;
    // The caret stays as it is while the context menu is open.
    if (!QApplication::activePopupWidget()) {
        m_caretShown = false;
        refresh();
    }
}

qint64 BinaryEdit::hitTest(const QPoint &point, int *digit)
{
    const int c = m_charWidth, x = point.x();
    qint64 column = -1;
    if (x > hexX() && x < hexX() + 47 * c) {
        column = (x - hexX()) / (3 * c);
        if (digit)
            *digit = ((x - hexX()) / c) % 3;
        m_textMode = false;
    } else if (x > asciiX() && x < asciiX() + 16 * c) {
        column = (x - asciiX()) / c;
        if (digit)
            *digit = 0;
        m_textMode = true;
    } else {
        return -1;
    }
    m_textHexAction->setChecked(m_textMode);
    const qint64 address = qint64(m_topAddress) + qint64(qMax(0, point.y()) / m_lineSpacing) * 16 + column;
    return qMin<qint64>(address, 0xFFFFFFFFLL);
}

void BinaryEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    int digit = 0;
    const qint64 address = hitTest(event->position().toPoint() - contentsRect().topLeft(), &digit);
    if (address < 0)
        return;
    hideCaret();
    m_caretShown = true;
    m_highNibble = digit == 0;
    if (event->modifiers() & Qt::ShiftModifier)
        setSelection(m_anchor, quint32(address));
    else
        setCursor(quint32(address));
    refresh();
    restartBlink();
    emit finished();
}

void BinaryEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const qint64 address = hitTest(event->position().toPoint() - contentsRect().topLeft());
    if (address < 0 || quint32(address) == m_cursor)
        return;
    hideCaret();
    m_caretShown = true;
    setSelection(m_anchor, quint32(address));
    refresh();
    emit finished();
}

void BinaryEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qint64 address = hitTest(event->position().toPoint() - contentsRect().topLeft());
    if (address < 0 || quint32(address) == m_cursor)
        return;
    hideCaret();
    m_caretShown = true;
    setSelection(m_anchor, quint32(address));
    refresh();
    emit finished();
}

void BinaryEdit::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    m_scrollBar->setValue(m_scrollBar->value() + (delta > 0 ? -3 : 3));
    event->accept();
}

void BinaryEdit::contextMenuEvent(QContextMenuEvent *event)
{
    KestPopupMenu menu(this);
    // Each item stands in for its action: clearing the menu's accelerator texts must leave the
    // actions' own shortcuts alone.
    auto add = [&menu](QAction *action) {
        if (!action)
            return;
        QAction *item = menu.addAction(action->icon(), action->text());
        item->setCheckable(action->isCheckable());
        item->setChecked(action->isChecked());
        item->setEnabled(action->isEnabled());
        item->setObjectName(action->objectName());
        QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    };
    // The command set's actions live on the main window.
    QWidget *main = window();
    add(main->findChild<QAction *>(QStringLiteral("EditToggleReadOnly")));
    m_extendFileAction->setChecked(!m_buffer->isFixedSize());
    add(m_extendFileAction);
    menu.addSeparator();
    add(main->findChild<QAction *>(QStringLiteral("EditFind")));
    m_textHexAction->setChecked(m_textMode);
    add(m_textHexAction);
    menu.clearAccelerators();
    menu.exec(event->globalPos());
    event->accept();
}

void BinaryEdit::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_backBuffer = QImage();
    m_dumpDirty = true;
    const QSignalBlocker blocker(m_scrollBar);
    const QRect area = contentsRect();
    m_scrollBar->setGeometry(area.right() - 15, area.top(), 16, area.height());
}

void BinaryEdit::setTopLine(int line)
{
    const quint32 top = quint32(qMax(0, line)) * 16;
    if (top == m_topAddress)
        return;
    m_topAddress = top;
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setValue(line);
    refresh();
}

void BinaryEdit::scrollWindow(int lines)
{
    const qint64 line = qint64(m_topAddress / 16) + lines;
    if (line < 0)
        return;
    setTopLine(int(line));
    refresh();
}

void BinaryEdit::scrollUp() { scrollWindow(1); }
void BinaryEdit::scrollDown() { scrollWindow(-1); }
