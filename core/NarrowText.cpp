// Owned copies and tab expansion of 8-bit text; columns count bytes, as the listings do.
#include "core/NarrowText.h"

#include <cstring>

char *newStringCopy(const char *bytes, int length)
{
    if (!bytes || length < 0)
        length = 0;
    char *copy = new char[static_cast<std::size_t>(length) + 1];
    if (length > 0)
        std::memcpy(copy, bytes, static_cast<std::size_t>(length));
    copy[length] = '\0';
    return copy;
}

std::string expandTabs(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\t')
            out.append(8 - out.size() % 8, ' ');
        else
            out += c;
    }
    return out;
}
