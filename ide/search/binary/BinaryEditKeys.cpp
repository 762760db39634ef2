// The binary editor's cursor, keys and editing: the key map, typing hex digits and characters
// in insert and overwrite mode, pasting, and the bookmarks. Moving the caret never changes
// the bytes: in a growable buffer it may stand after the last byte, where typing and pasting
// append.
#include "ide/search/binary/BinaryEdit.h"

#include "ide/search/binary/BinaryEditDialogs.h"
#include "ide/search/binary/BinaryEditInterface.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int keyModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

int keyCode(const QKeyEvent *event) { return event->key() | (int(event->modifiers()) & keyModifiers); }

} // namespace

void BinaryEdit::initKeyMap()
{
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    const std::pair<int, Slot> rows[] = {
        {Qt::Key_Backspace, &BinaryEdit::deleteBack},
        {Qt::Key_Delete, &BinaryEdit::del},
        {ctrl | Qt::Key_Down, &BinaryEdit::scrollUp},
        {ctrl | Qt::Key_Up, &BinaryEdit::scrollDown},
        {Qt::Key_Home, &BinaryEdit::lineStart},
        {shift | Qt::Key_Home, &BinaryEdit::lineStartExtend},
        {Qt::Key_End, &BinaryEdit::lineEnd},
        {shift | Qt::Key_End, &BinaryEdit::lineEndExtend},
        {ctrl | Qt::Key_Home, &BinaryEdit::documentStart},
        {ctrl | shift | Qt::Key_Home, &BinaryEdit::documentStartExtend},
        {ctrl | Qt::Key_End, &BinaryEdit::documentEnd},
        {ctrl | shift | Qt::Key_End, &BinaryEdit::documentEndExtend},
        {ctrl | Qt::Key_Left, &BinaryEdit::wordLeft},
        {ctrl | shift | Qt::Key_Left, &BinaryEdit::wordLeftExtend},
        {ctrl | Qt::Key_Right, &BinaryEdit::wordRight},
        {ctrl | shift | Qt::Key_Right, &BinaryEdit::wordRightExtend},
        {Qt::Key_Left, &BinaryEdit::charLeft},
        {shift | Qt::Key_Left, &BinaryEdit::charLeftExtend},
        {Qt::Key_Right, &BinaryEdit::charRight},
        {shift | Qt::Key_Right, &BinaryEdit::charRightExtend},
        {Qt::Key_Up, &BinaryEdit::lineUp},
        {shift | Qt::Key_Up, &BinaryEdit::lineUpExtend},
        {Qt::Key_Down, &BinaryEdit::lineDown},
        {shift | Qt::Key_Down, &BinaryEdit::lineDownExtend},
        {Qt::Key_PageUp, &BinaryEdit::pageUp},
        {shift | Qt::Key_PageUp, &BinaryEdit::pageUpExtend},
        {ctrl | Qt::Key_PageUp, &BinaryEdit::sectorUp},
        {ctrl | shift | Qt::Key_PageUp, &BinaryEdit::sectorUpExtend},
        {Qt::Key_PageDown, &BinaryEdit::pageDown},
        {shift | Qt::Key_PageDown, &BinaryEdit::pageDownExtend},
        {ctrl | Qt::Key_PageDown, &BinaryEdit::sectorDown},
        {ctrl | shift | Qt::Key_PageDown, &BinaryEdit::sectorDownExtend},
        {Qt::Key_Insert, &BinaryEdit::toggleOverwrite},
        {shift | Qt::Key_Insert, &BinaryEdit::paste},
        {ctrl | Qt::Key_V, &BinaryEdit::paste},
    };
    for (const auto &[code, slot] : rows)
        m_keyMap.insert(code, slot);
}

// --- The cursor ---------------------------------------------------------------------------------

quint32 BinaryEdit::lastCursorPlace() const
{
    const quint32 size = m_buffer->size();
    if (size == 0)
        return 0;
    if (m_buffer->isFixedSize() || size == 0xFFFFFFFFu)
        return size - 1;
    return size;
}

void BinaryEdit::clampCursor()
{
    const quint32 last = lastCursorPlace();
    if (m_cursor > last)
        m_cursor = last;
    if (m_anchor > last)
        m_anchor = last;
    if (m_cursor >= m_buffer->size())
        m_highNibble = true;
}

void BinaryEdit::setCursor(quint32 address)
{
    const int lines = visibleLines();
    const quint32 visible = quint32(qMax(0, lines)) * 16;
    const quint32 oldTop = m_topAddress;
    if (m_anchor != m_cursor)
        refresh();
    // An address this high came from a move before address 0.
    if (address <= 0xFFFFFFEFu - visible) {
        m_cursor = qMin(address, lastCursorPlace());
        if (m_cursor < m_topAddress)
            m_topAddress = m_cursor & ~15u;
        else if (lines > 0 && quint64(m_cursor) >= quint64(m_topAddress) + visible)
            m_topAddress = (m_cursor - visible + 16) & ~15u;
        if (m_cursor >= m_buffer->size())
            m_highNibble = true;
    }
    if (m_topAddress != oldTop) {
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setValue(int(m_topAddress / 16));
        refresh();
    }
    m_anchor = m_cursor;
}

void BinaryEdit::setSelection(quint32 anchor, quint32 address)
{
    setCursor(address);
    m_anchor = qMin(anchor, lastCursorPlace() + 1);
    if (m_anchor != m_cursor)
        refresh();
}

void BinaryEdit::moveBy(qint64 delta, bool extend)
{
    const qint64 target = qint64(m_cursor) + delta;
    if (target < 0) {
        // Nothing lies before address 0: the caret stays, and a plain move drops the selection.
        if (!extend)
            setCursor(m_cursor);
    } else if (extend) {
        setSelection(m_anchor, quint32(qMin<qint64>(target, 0xFFFFFFFFLL)));
    } else {
        setCursor(quint32(qMin<qint64>(target, 0xFFFFFFFFLL)));
    }
}

// --- Movement -----------------------------------------------------------------------------------

void BinaryEdit::charLeft()
{
    if (m_highNibble && m_cursor == 0)
        return;
    if (m_highNibble)
        setCursor(m_cursor - 1);
    else
        setCursor(m_cursor);
    m_highNibble = !m_highNibble;
    refresh();
    emit finished();
}

void BinaryEdit::charRight()
{
    if (m_highNibble) {
        // The place after the last byte has no low digit.
        if (m_cursor >= m_buffer->size())
            return;
        setCursor(m_cursor);
    } else {
        if (m_cursor >= lastCursorPlace())
            return;
        setCursor(m_cursor + 1);
    }
    m_highNibble = !m_highNibble;
    if (m_cursor >= m_buffer->size())
        m_highNibble = true;
    refresh();
    emit finished();
}

void BinaryEdit::charLeftExtend()
{
    if (m_highNibble && m_cursor == 0)
        return;
    moveBy(-1, true);
    emit finished();
}

void BinaryEdit::charRightExtend()
{
    moveBy(1, true);
    emit finished();
}

void BinaryEdit::wordLeft()
{
    moveBy(-4, false);
    emit finished();
}

void BinaryEdit::wordRight()
{
    moveBy(4, false);
    emit finished();
}

void BinaryEdit::wordLeftExtend()
{
    moveBy(-4, true);
    emit finished();
}

void BinaryEdit::wordRightExtend()
{
    moveBy(4, true);
    emit finished();
}

void BinaryEdit::lineStart()
{
    m_highNibble = true;
    setCursor(m_cursor & ~15u);
    emit finished();
}

void BinaryEdit::lineStartExtend()
{
    m_highNibble = true;
    setSelection(m_anchor, m_cursor & ~15u);
    emit finished();
}

void BinaryEdit::lineEnd()
{
    m_highNibble = false;
    setCursor(m_cursor | 15u);
    emit finished();
}

void BinaryEdit::lineEndExtend()
{
    m_highNibble = false;
    setSelection(m_anchor, m_cursor | 15u);
    emit finished();
}

void BinaryEdit::lineUp()
{
    if (m_cursor >= 16)
        setCursor(m_cursor - 16);
    emit finished();
}

void BinaryEdit::lineUpExtend()
{
    if (m_cursor >= 16)
        setSelection(m_anchor, m_cursor - 16);
    emit finished();
}

void BinaryEdit::lineDown()
{
    if (quint64(m_cursor) + 16 < m_buffer->size())
        setCursor(m_cursor + 16);
    emit finished();
}

void BinaryEdit::lineDownExtend()
{
    if (quint64(m_cursor) + 16 < m_buffer->size())
        setSelection(m_anchor, m_cursor + 16);
    emit finished();
}

void BinaryEdit::pageUp()
{
    moveBy(-qint64(qMax(0, visibleLines())) * 16, false);
    emit finished();
}

void BinaryEdit::pageUpExtend() { moveBy(-qint64(qMax(0, visibleLines())) * 16, true); }

void BinaryEdit::pageDownBy(bool extend)
{
    const quint32 size = m_buffer->size();
    if (size == 0)
        return;
    const quint32 oldRow = (m_cursor & ~15u) - qMin(m_cursor & ~15u, m_topAddress);
    const quint64 target = qMin<quint64>(quint64(m_cursor) + quint64(qMax(0, visibleLines())) * 16, size - 1);
    if (extend)
        setSelection(m_anchor, quint32(target));
    else
        setCursor(quint32(target));
    const qint64 top = (qint64(m_cursor & ~15u) - qint64(oldRow)) / 16;
    setTopLine(int(qMax<qint64>(0, top)));
}

void BinaryEdit::pageDown()
{
    pageDownBy(false);
    emit finished();
}

void BinaryEdit::pageDownExtend() { pageDownBy(true); }

void BinaryEdit::sectorUp() { moveBy(-256, false); }
void BinaryEdit::sectorDown() { moveBy(256, false); }
void BinaryEdit::sectorUpExtend() { moveBy(-256, true); }
void BinaryEdit::sectorDownExtend() { moveBy(256, true); }

void BinaryEdit::documentStart()
{
    m_highNibble = true;
    setCursor(0);
    emit finished();
}

void BinaryEdit::documentStartExtend()
{
    m_highNibble = true;
    setSelection(m_anchor, 0);
    emit finished();
}

void BinaryEdit::documentEnd()
{
    if (m_buffer->size()) {
        m_highNibble = false;
        setCursor(m_buffer->size() - 1);
    }
    emit finished();
}

void BinaryEdit::documentEndExtend()
{
    if (m_buffer->size()) {
        m_highNibble = false;
        setSelection(m_anchor, m_buffer->size() - 1);
    }
    emit finished();
}

void BinaryEdit::selectAll()
{
    // Selecting never changes the bytes: in a growable buffer the caret goes after the last
    // byte, in a fixed-size one onto it.
    setSelection(0, m_buffer->size());
    refresh();
    emit finished();
}

void BinaryEdit::deleteForward()
{
    del();
}

// --- Keys ---------------------------------------------------------------------------------------

bool BinaryEdit::event(QEvent *event)
{
    // The editor's keys come to it before the main window's shortcuts of the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int code = keyCode(key);
        const bool typing = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !key->text().isEmpty()
                            && key->text().at(0).isPrint();
        bool own = m_keyMap.contains(code) || typing;
        for (QAction *action : {m_extendFileAction, m_textHexAction, m_goToLineAction})
            own = own || action->shortcut() == QKeySequence(key->keyCombination());
        if (own) {
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

bool BinaryEdit::typeCharacter(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() == 0 || event->key() == Qt::Key_Escape)
        return false;
    const char16_t code = text.at(0).unicode();
    const quint32 size = m_buffer->size();
    if (m_textMode) {
        // A byte holds no character above 0xFF.
        if (code > 0xFF)
            return true;
        if (m_cursor >= size || (insertMode() && !m_buffer->isFixedSize())) {
            if (m_buffer->insert(m_cursor, quint8(code)))
                addUndo(BinaryEditAction::Insert, m_cursor, 0, code);
        } else {
            const quint8 old = m_buffer->byteAt(m_cursor);
            if (m_buffer->write(m_cursor, quint8(code)))
                addUndo(BinaryEditAction::Change, m_cursor, old, code);
        }
        setCursor(m_cursor + 1);
        if (m_cursor >= m_buffer->size())
            m_highNibble = true;
        updateScrollRange();
        refresh();
        return true;
    }
    const int value = QStringLiteral("0123456789abcdef").indexOf(QChar(code).toLower());
    if (value < 0 || code > 0x7F)
        return false;
    if (m_highNibble) {
        if (m_cursor >= size || (insertMode() && !m_buffer->isFixedSize())) {
            if (m_buffer->insert(m_cursor, quint8(value << 4)))
                addUndo(BinaryEditAction::Insert, m_cursor, 0, quint32(value << 4));
        } else {
            const quint8 old = m_buffer->byteAt(m_cursor);
            const quint8 now = quint8((value << 4) | (old & 15));
            if (m_buffer->write(m_cursor, now))
                addUndo(BinaryEditAction::Change, m_cursor, old, now);
        }
        setCursor(m_cursor);
    } else {
        const quint8 old = m_buffer->byteAt(m_cursor);
        const quint8 now = quint8((old & 0xF0) | value);
        if (m_buffer->write(m_cursor, now))
            addUndo(BinaryEditAction::Change, m_cursor, old, now);
    }
    updateScrollRange();
    refresh();
    charRight();
    return true;
}

void BinaryEdit::keyPressEvent(QKeyEvent *event)
{
    const quint32 oldTop = m_topAddress;
    const int code = keyCode(event);
    if (const auto slot = m_keyMap.constFind(code); slot != m_keyMap.constEnd()) {
        hideCaret();
        (this->*slot.value())();
        event->accept();
        m_caretShown = true;
        update(caretArea());
        restartBlink();
    } else if (QAction *action = [&]() -> QAction * {
                   for (QAction *own : {m_extendFileAction, m_textHexAction, m_goToLineAction})
                       if (own->shortcut() == QKeySequence(event->keyCombination()))
                           return own;
                   return nullptr;
               }()) {
        event->accept();
        action->trigger();
    } else if (m_buffer->isReadOnly()) {
        event->ignore();
    } else if (typeCharacter(event)) {
        event->accept();
        hideCaret();
        m_caretShown = true;
        restartBlink();
    } else {
        event->ignore();
    }
    if (m_topAddress != oldTop) {
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setValue(int(m_topAddress / 16));
        refresh();
    }
    emit finished();
}

// --- Clipboard and modes ------------------------------------------------------------------------

void BinaryEdit::paste()
{
    const QMimeData *offered = QApplication::clipboard()->mimeData();
    const QStringList formats = offered ? offered->formats() : QStringList();
    if (formats.isEmpty()) {
        emit finished();
        return;
    }
    QString chosen;
    {
        BinaryEditPasteDialog dialog(this, QStringLiteral("popup"), formats, &chosen);
        if (dialog.exec() != QDialog::Accepted) {
            emit finished();
            return;
        }
    }
    // The clipboard may have changed while the dialog was open.
    const QMimeData *now = QApplication::clipboard()->mimeData();
    const QByteArray bytes = now ? now->data(chosen) : QByteArray();
    if (bytes.isEmpty()) {
        emit finished();
        return;
    }
    pasteBytes(bytes);
}

void BinaryEdit::pasteBytes(const QByteArray &bytes)
{
    {
        const QSignalBlocker blocker(m_scrollBar);
        if (m_buffer->isReadOnly() || bytes.isEmpty()) {
            // nothing changes
        } else if (!m_buffer->isFixedSize()) {
            const quint32 at = m_cursor;
            // One insertion of all bytes; each byte is still one record of the history.
            if (m_buffer->insertBytes(at, bytes)) {
                if (m_cleanIndex > m_undoIndex)
                    m_cleanIndex = noCleanIndex;
                m_undo.resize(size_t(m_undoIndex + 1));
                m_undo.reserve(m_undo.size() + size_t(bytes.size()));
                for (qsizetype i = 0; i < bytes.size(); ++i)
                    m_undo.push_back({BinaryEditAction::Insert, at + quint32(i), 0, quint8(bytes[i])});
                m_undoIndex = int(m_undo.size()) - 1;
                m_cursor = at + quint32(bytes.size());
            }
            updateScrollRange();
        } else {
            for (qsizetype i = 0; i < bytes.size() && m_cursor < m_buffer->size(); ++i, ++m_cursor) {
                const quint8 old = m_buffer->byteAt(m_cursor);
                if (m_buffer->write(m_cursor, quint8(bytes[i])))
                    addUndo(BinaryEditAction::Change, m_cursor, old, quint8(bytes[i]));
            }
        }
    }
    setCursor(m_cursor);
    refresh();
    emit finished();
}

void BinaryEdit::toggleOverwrite()
{
    setInsertMode(!insertMode());
    refresh();
}

void BinaryEdit::toggleTextHex()
{
    m_textMode = !m_textMode;
    m_textHexAction->setChecked(m_textMode);
    refresh();
}

// --- Bookmarks ----------------------------------------------------------------------------------

void BinaryEdit::bookmarkToggle()
{
    if (!m_bookmarks.removeOne(m_cursor))
        m_bookmarks.append(m_cursor);
    refresh();
}

void BinaryEdit::bookmarkFirst()
{
    if (!m_bookmarks.isEmpty())
        findAddress(*std::min_element(m_bookmarks.begin(), m_bookmarks.end()));
}

void BinaryEdit::bookmarkLast()
{
    if (!m_bookmarks.isEmpty())
        findAddress(*std::max_element(m_bookmarks.begin(), m_bookmarks.end()));
}

void BinaryEdit::bookmarkNext()
{
    bool found = false;
    quint32 best = 0;
    for (quint32 mark : m_bookmarks)
        if (mark > m_cursor && (!found || mark < best)) {
            best = mark;
            found = true;
        }
    if (found)
        findAddress(best);
    else
        bookmarkFirst();
}

void BinaryEdit::bookmarkPrev()
{
    bool found = false;
    quint32 best = 0;
    for (quint32 mark : m_bookmarks)
        if (mark < m_cursor && (!found || mark > best)) {
            best = mark;
            found = true;
        }
    if (found)
        findAddress(best);
    else
        bookmarkLast();
}

void BinaryEdit::bookmarkClearAll()
{
    m_bookmarks.clear();
    refresh();
}

void BinaryEdit::findAddress(unsigned int address)
{
    const bool growable = !m_buffer->isFixedSize();
    if (growable)
        m_buffer->setFixedSize(true);
    setCursor(address);
    if (growable)
        m_buffer->setFixedSize(false);
    refresh();
}
