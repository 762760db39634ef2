// Column conversion between libclang's byte offsets and the editor's characters.
#include "ide/language/TextColumns.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

bool isAscii(const char *text, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

LineIndex::LineIndex(const char *text, size_t size) : m_text(text), m_size(text ? size : 0)
{
    if (!m_text)
        return;
    m_lineStarts.push_back(0);
    for (const char *p = m_text, *end = m_text + m_size; (p = static_cast<const char *>(std::memchr(p, '\n', end - p)));) {
        ++p;
        m_lineStarts.push_back(static_cast<uint32_t>(p - m_text));
    }
}

int LineIndex::characterColumn(int line, int byteColumn) const
{
    if (line < 1 || byteColumn < 1 || static_cast<size_t>(line) > m_lineStarts.size())
        return byteColumn;
    const size_t start = m_lineStarts[line - 1];
    const char *lineText = m_text + start;
    const char *newline = static_cast<const char *>(std::memchr(lineText, '\n', m_size - start));
    const size_t lineLength = newline ? static_cast<size_t>(newline - lineText) : m_size - start;
    const size_t bytes = std::min(static_cast<size_t>(byteColumn - 1), lineLength);
    if (isAscii(lineText, bytes))
        return byteColumn;
    const int characters = static_cast<int>(QString::fromUtf8(lineText, static_cast<qsizetype>(bytes)).size());
    return characters + (byteColumn - 1 - static_cast<int>(bytes)) + 1;
}

int LineIndex::byteColumn(int line, int characterColumn) const
{
    if (line < 1 || characterColumn < 1 || static_cast<size_t>(line) > m_lineStarts.size())
        return characterColumn;
    const size_t start = m_lineStarts[line - 1];
    const char *lineText = m_text + start;
    const char *newline = static_cast<const char *>(std::memchr(lineText, '\n', m_size - start));
    const size_t lineLength = newline ? static_cast<size_t>(newline - lineText) : m_size - start;
    if (isAscii(lineText, lineLength))
        return characterColumn;
    const QString text = QString::fromUtf8(lineText, static_cast<qsizetype>(lineLength));
    const int characters = characterColumn - 1;
    if (characters > text.size())
        return static_cast<int>(lineLength) + (characters - static_cast<int>(text.size())) + 1;
    return static_cast<int>(text.left(characters).toUtf8().size()) + 1;
}

QString truncatedUtf8(const QString &text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return text;
    qsizetype cut = maxBytes;
    // Back off over continuation bytes to the start of the character that does not fit.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(bytes.constData(), cut);
}
