// Which kind a line is follows from its first characters, as the disassembly cache writes them:
// four blanks open an instruction, "<" a label, "---" a source header; anything else is source
// text. A header's dashes are drawn as em dashes so that its rule reads as one line.
#include "debugger/gui/DisassemblyCodeEditParser.h"

namespace {

bool startsWith(const char16_t *line, const char *prefix)
{
    for (; *prefix; ++prefix, ++line)
        if (*line != char16_t(*prefix))
            return false;
    return true;
}

// Seven characters or more, the seventh a colon: an address column, not an instruction.
bool seventhIsColon(const char16_t *line)
{
    for (int i = 0; i < 6; ++i)
        if (!line[i])
            return false;
    return line[6] == u':';
}

} // namespace

char16_t *DisassemblyCodeEditParser::scanLine(const char16_t *line, char16_t *out, std::size_t capacity, int *)
{
    ScannerOutput o(out, capacity);
    if (!line)
        return o.finish();
    const char16_t *p = line;
    if (startsWith(p, "    ") && !seventhIsColon(p)) {
        o.mark(Mnemonic);
        for (int i = 0; i < 4; ++i)
            o.put(*p++);
        while (*p && *p != u' ')
            o.put(*p++);
        bool inReference = false;
        while (*p) {
            const char16_t c = *p++;
            if (c == u'<') {
                inReference = true;
                o.switchTo(Symbol);
            } else if (c == u'+' && inReference) {
                o.switchTo(Offset);
            } else if (c == u'>' && inReference) {
                o.switchTo(Symbol);
                o.put(c);
                inReference = false;
                o.switchTo(Operands);
                continue;
            } else if (!inReference) {
                o.switchTo(Operands);
            }
            o.put(c);
        }
        return o.finish();
    }
    if (*p == u'<') {
        o.mark(Symbol);
        while (*p)
            o.put(*p++);
        return o.finish();
    }
    if (startsWith(p, "---")) {
        o.mark(Header);
        for (; *p; ++p)
            o.put(*p == u'-' ? char16_t(0x2014) : *p);
        return o.finish();
    }
    o.mark(Source);
    while (*p)
        o.put(*p++);
    return o.finish();
}
