// libclang counts columns in UTF-8 bytes, the editor in characters (UTF-16 units, as QString
// does): the two differ on every line with a non-ASCII character before the column.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class LineIndex {
public:
    // The text is not copied and must outlive the index.
    LineIndex(const char *text, size_t size);

    // Both 1-based. A column beyond the end of its line, or a line the text does not have, is
    // passed on unchanged past the last character.
    int characterColumn(int line, int byteColumn) const;
    int byteColumn(int line, int characterColumn) const;

private:
    const char *m_text;
    size_t m_size;
    std::vector<uint32_t> m_lineStarts;
};

// The text as UTF-8 of at most maxBytes bytes, cut before a character that would not fit whole.
QString truncatedUtf8(const QString &text, int maxBytes);
