// SVF words are compared lower-cased; anything that is neither a command nor a state or unit
// is a value (a length, a hexadecimal vector, a frequency).
#include "ide/language/colouring/CodeEditSVFParser.h"

using namespace scanchar;

CodeEditSVFParser::CodeEditSVFParser()
    : commands_{"enddr", "endir", "frequency", "hdr", "hir", "pio", "piomap", "runtest", "sdr",
                "sir", "state", "tdr", "tir", "trst", "tdi", "tdo", "mask", "smask", "endstate",
                "maximum"},
      states_{"reset", "idle", "drselect", "drcapture", "drshift", "drpause", "drexit1",
              "drexit2", "drupdate", "irselect", "ircapture", "irshift", "irpause", "irexit1",
              "irexit2", "irupdate", "hz", "in", "out", "tck", "inout", "sec", "on", "off", "z",
              "absent"}
{
    indexWordList(commands_, commandIndex_);
    indexWordList(states_, stateIndex_);
}

char16_t *CodeEditSVFParser::scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                                      int *)
{
    ScannerOutput o(out, capacity);
    if (!line)
        return o.finish();
    const char16_t *p = line;
    while (*p) {
        const char16_t c = *p;
        if (c == '!' || (c == '/' && p[1] == '/')) {
            o.switchTo(2);
            while (*p)
                o.put(*p++);
            break;
        }
        if (isAlnum(c)) {
            const char16_t *e = p;
            while (*e && (isAlnum(*e) || *e == '_'))
                ++e;
            const std::size_t n = static_cast<std::size_t>(e - p);
            // No list word is longer than the buffer; a longer word is a value.
            char16_t lowered[16];
            int cls = 1;
            if (n <= sizeof lowered / sizeof *lowered) {
                for (std::size_t i = 0; i < n; ++i)
                    lowered[i] = (p[i] >= 'A' && p[i] <= 'Z') ? char16_t(p[i] + 32) : p[i];
                const std::u16string_view word(lowered, n);
                cls = commandIndex_.count(word) ? 3 : stateIndex_.count(word) ? 6 : 1;
            }
            o.switchTo(cls);
            while (p < e)
                o.put(*p++);
            continue;
        }
        if (isPunct(c)) {
            o.switchTo(7);
            o.put(*p++);
            continue;
        }
        if (c != ' ')
            o.switchTo(0);
        o.put(*p++);
    }
    return o.finish();
}
