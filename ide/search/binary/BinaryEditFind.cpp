// The binary editor's deletes and searches over its buffer, and the launchers of its find and
// go-to dialogs.
#include "ide/search/binary/BinaryEdit.h"

#include "ide/search/binary/BinaryEditDialogs.h"
#include "ide/search/binary/BinaryEditInterface.h"

void BinaryEdit::del()
{
    const quint32 at = m_cursor;
    if (!m_buffer->isReadOnly() && at < m_buffer->size()) {
        const quint8 old = m_buffer->byteAt(at);
        if (m_buffer->isFixedSize()) {
            if (m_buffer->write(at, 0)) {
                addUndo(BinaryEditAction::Change, at, old, 0);
                setCursor(at + 1);
            }
        } else if (m_buffer->remove(at)) {
            if (m_cursor >= m_buffer->size() && m_cursor > 0)
                m_cursor = m_anchor = m_cursor - 1;
            updateScrollRange();
            addUndo(BinaryEditAction::Delete, at, old, 0);
        }
        refresh();
    }
    emit finished();
}

void BinaryEdit::deleteBack()
{
    if (!m_buffer->isReadOnly() && m_cursor > 0 && m_cursor - 1 < m_buffer->size()) {
        setCursor(m_cursor - 1);
        const quint32 at = m_cursor;
        const quint8 old = m_buffer->byteAt(at);
        if (m_buffer->isFixedSize()) {
            if (m_buffer->write(at, 0))
                addUndo(BinaryEditAction::Change, at, old, 0);
        } else if (m_buffer->remove(at)) {
            updateScrollRange();
            addUndo(BinaryEditAction::Delete, at, old, 0);
            clampCursor();
        }
        refresh();
    }
    emit finished();
}

void BinaryEdit::findNextValue(unsigned int value)
{
    m_lastSearch = QString(QChar(char16_t(value & 0xFF)));
    const quint32 size = m_buffer->size();
    if (size == 0)
        return;
    const quint8 byte = quint8(value);
    qint64 hit = m_buffer->find(byte, m_cursor + 1 < size ? m_cursor + 1 : size);
    if (hit < 0) {
        hit = m_buffer->find(byte, 0);
        if (hit >= qint64(m_cursor))
            hit = -1;
    }
    if (hit >= 0)
        findAddress(quint32(hit));
}

void BinaryEdit::findNextValue(const QString &text)
{
    if (!text.isNull())
        m_lastSearch = text;
    const QString wanted = m_lastSearch;
    setCursor(m_cursor);
    refresh();
    if (wanted.isEmpty())
        return;
    auto code = [](QChar c) { return c.unicode() > 0xFF ? quint8(0) : quint8(c.unicode()); };
    const quint8 first = code(wanted.at(0));
    const quint32 occurrences = m_buffer->count(first);
    if (occurrences == 0)
        return;
    const quint32 size = m_buffer->size();
    if (wanted.size() == 1) {
        if (m_cursor + 1 < size)
            if (const qint64 hit = m_buffer->find(first, m_cursor + 1); hit >= 0)
                findAddress(quint32(hit));
        return;
    }
    const QByteArray &bytes = m_buffer->data();
    quint32 from = m_cursor + 1 < size ? m_cursor + 1 : 0;
    for (quint32 tried = 0; tried < occurrences; ++tried) {
        qint64 candidate = m_buffer->find(first, from);
        if (candidate < 0)
            candidate = m_buffer->find(first, 0);
        if (candidate < 0)
            return;
        bool match = quint64(candidate) + quint64(wanted.size()) <= size;
        for (qsizetype i = 1; match && i < wanted.size(); ++i)
            match = quint8(bytes[candidate + i]) == code(wanted.at(i));
        if (match) {
            findAddress(quint32(candidate));
            return;
        }
        from = quint32(candidate) + 1 < size ? quint32(candidate) + 1 : 0;
    }
}

void BinaryEdit::findNext() { findNextValue(QString()); }

void BinaryEdit::find()
{
    BinaryEditFindDialog dialog(this);
    dialog.exec();
}

void BinaryEdit::gotoLine()
{
    // An empty buffer has no address to go to.
    const quint32 size = m_buffer->size();
    if (size == 0)
        return;
    BinaryEditGotoDialog dialog(this, QStringLiteral("popup"), size - 1, ((size - 1) / 16) + 1);
    dialog.exec();
}
