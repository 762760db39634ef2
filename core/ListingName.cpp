// Escapes for listed names: well-formed UTF-8 passes, everything a terminal could act on or
// misshow is spelt out.
#include "core/ListingName.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the well-formed UTF-8 sequence at p (no overlong forms, no surrogates, at most
// U+10FFFF), with its code point; 0 when the bytes there are not one.
std::size_t utf8Sequence(std::string_view bytes, std::size_t p, std::uint32_t &code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(p);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (p + length > bytes.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(p + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(p + i) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void appendHex(std::string &out, unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02x", value);
    out += buffer;
}

} // namespace

std::string listingName(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t p = 0; p < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[p]);
        switch (c) {
        case '\\': out += "\\\\"; ++p; continue;
        case '\n': out += "\\n"; ++p; continue;
        case '\t': out += "\\t"; ++p; continue;
        case '\r': out += "\\r"; ++p; continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            appendHex(out, c);
            ++p;
            continue;
        }
        if (c < 0x80) {
            out += char(c);
            ++p;
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = utf8Sequence(bytes, p, code);
        if (length == 0) {
            appendHex(out, c);
            ++p;
        } else if (code < 0xA0) {
            appendHex(out, code);  // a C1 control
            p += length;
        } else {
            out.append(bytes.substr(p, length));
            p += length;
        }
    }
    return out;
}
