// Keywords are held in upper case and a word is upper-cased into a small buffer before the
// lookup, so "print" is PRINT and "%pi" is %PI without allocating.
#include "ide/language/colouring/CodeEditPellexParser.h"

using namespace scanchar;

bool CodeEditPellexParser::isPellexWordChar(char16_t c)
{
    return isAlnum(c) || c == '_' || c == '%' || c == '$';
}

CodeEditPellexParser::CodeEditPellexParser()
{
    // "ELSE" is in the list twice, as it always was.
    keywords_ = QStringList{
        "ELSE", "ELSE", "LIST", "PRINT", "WRITE", "GOTO", "GOSUB", "RETURN", "IF", "EACH", "FOR",
        "WHILE", "REPEAT", "CASE", "WHEN", "OTHERWISE", "ENDCASE", "DEFPROC", "DEFFN", "NEXT", "WEND",
        "UNTIL", "ENDPROC", "ENDFN", "EXIT", "END", "ENDIF", "TRY", "THROW", "STOP", "CALL", "REM",
        "NEW", "LET", "RUN", "MAT", "CORE", "INSTALL", "REPORT", "ERROR", "RECYCLE", "CONTINUE",
        "READ", "DATA", "RESTORE", "DUMP", "RANDOMIZE", "SORT", "REVERSE", "SHUFFLE", "CLS", "VDU",
        "VERSION", "DIM", "PAUSE", "WAIT", "SYSTEM", "TIMER", "USING", "INPUT", "OUTPUT", "ANALOG",
        "DIGITAL", "MOD", "AND", "OR", "XOR", "EQV", "IMP", "MAX", "MIN", "CNJ", "ARG", "RE", "IM",
        "NOT", "SGN", "ABS", "INV", "RND", "SQR", "EXP", "LOG", "LOG2", "LOG10", "FIX", "FLT", "INT",
        "CINT", "STR", "VAL", "INF", "NAN", "LEN", "HIGH", "TYP", "ZER", "IDN", "CON", "COL", "ROW",
        "TRN", "DET", "GEN", "SAMPLE", "SUM", "PI", "CMPLX", "QUAT", "MERGE", "CLONE", "LEFT", "MID",
        "RIGHT", "INNER", "REDUCE", "SELECT", "PICK", "IFF", "TO", "IN", "ON", "OFF", "THEN", "STEP",
        "AS", "UCASE", "LCASE", "LTRIM", "RTRIM", "TRIM", "TRUTH", "SPC", "ASC", "CHR", "UTF", "HEX",
        "SHA1$", "MORSE$", "PHONETIC$", "ROMAN$", "NUMBER$", "SPOKEN$", "URI$", "BASE64$", "SPLIT",
        "JOIN", "MATCH", "MKI", "MKF", "CVI", "CVU", "EXPAND", "SUBST$", "INSERT$", "DELETE$",
        "STRING$", "REPEAT$", "PAPER", "INK", "TAB", "INSTR", "CENTER", "TIME$", "DATE$", "JUSTIFY$",
        "$NUL", "$BEL", "$BS", "$TAB", "$NL", "$LF", "$VT", "$FF", "$CR", "$EOF", "$ESC", "$CRLF",
        "$CSI", "$OFF", "$ON", "$WS", "$BLACK", "$RED", "$GREEN", "$YELLOW", "$BLUE", "$MAGENTA",
        "$CYAN", "$WHITE", "$BOLD", "$REGULAR", "$BLINK", "$STEADY", "$NEGATIVE", "$POSITIVE", "$UP",
        "$DOWN", "$RIGHT", "$LEFT", "$BOOT", "$RUN", "$NET", "$WORK", "%NUL", "%BEL", "%BS", "%TAB",
        "%LF", "%VT", "%FF", "%CR", "%EOF", "%ESC", "%WIDTH", "%HEIGT", "CIS", "SIN", "COS", "TAN",
        "ASN", "ACS", "ATN", "DEG", "RAD", "SINH", "COSH", "TANH", "ASNH", "ACSH", "ATNH", "CEIL",
        "ATN2", "DOT", "CROSS", "ROT", "%E", "%PI", "%I", "%TRUE", "%FALSE", "TRUE", "FALSE", "NET",
        "MAIL", "DNS", "IP$", "SOCKET", "HELP", "WEB", "EXAMPLE", "GFX", "RED", "GREEN", "BLUE",
        "COLOR$", "RGB", "CLG", "ORIGIN", "SCALE", "ANGLE", "MOVE", "LINE", "PLOT", "FILL",
        "RECTANGLE", "CIRCLE", "FONT", "COLOR", "DRAW", "CONTRAST", "BACKLIGHT", "FORWARD", "BACK",
        "TURTLE", "%BLACK", "%RED", "%GREEN", "%BLUE", "%YELLOW", "%CYAN", "%MAGENTA", "%WHITE",
        "%COLOR", "CATALOG", "DIR", "CHDIR", "MKDIR", "RMDIR", "KILL", "LOAD", "CHAIN", "SAVE",
        "NAME", "MORE", "OPEN", "CLOSE", "FLUSH", "EOF", "EXT", "PTR", "GET$", "GET", "%OUT", "%IN",
        "EDIT", "DEBUG", "RENUMBER", "DELETE", "AUTO", "CHECK", "CRUNCH", "PIN", "I2C", "SPI",
        "CREDITS", "REBOOT", "BYE", "FIRMWARE", "WATCHDOG",
    };
    indexWordList(keywords_, keywordIndex_);
}

char16_t *CodeEditPellexParser::scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                                         int *)
{
    ScannerOutput o(out, capacity);
    if (!line)
        return o.finish();
    const char16_t *p = line;
    while (*p && isSpace(*p))
        o.put(*p++);
    if (isDigit(*p)) {
        o.mark(4);
        while (isDigit(*p))
            o.put(*p++);
    }
    while (*p) {
        const char16_t c = *p;
        if (c == '"') {
            o.switchTo(1);
            o.put(*p++);
            while (*p && *p != '"')
                o.put(*p++);
            if (!*p)
                break;
            o.put(*p++);
        } else if (c == '\'') {
            o.switchTo(2);
            while (*p)
                o.put(*p++);
        } else if (c == '.') {
            o.put(*p++);
            while (isPellexWordChar(*p))
                o.put(*p++);
        } else if (isDigit(c)) {
            o.switchTo(1);
            o.put(*p++);
            while (isAlnum(*p))
                o.put(*p++);
        } else if (isPellexWordChar(c)) {
            const char16_t *e = p;
            while (isPellexWordChar(*e))
                ++e;
            const std::size_t n = static_cast<std::size_t>(e - p);
            // No keyword is longer than the buffer.
            char16_t upper[24];
            int cls = 0;
            if (n <= sizeof upper / sizeof *upper) {
                for (std::size_t i = 0; i < n; ++i)
                    upper[i] = (p[i] >= 'a' && p[i] <= 'z') ? char16_t(p[i] - 32) : p[i];
                const std::u16string_view word(upper, n);
                if (word == u"REM") {
                    o.switchTo(2);
                    while (*p)
                        o.put(*p++);
                    break;
                }
                cls = keywordIndex_.count(word) ? 3 : 0;
            }
            o.switchTo(cls);
            while (p < e)
                o.put(*p++);
        } else if (c >= 255) {
            o.switchTo(0);
            o.put(*p++);
        } else if (isPunct(c)) {
            o.switchTo(7);
            o.put(*p++);
        } else if (isSpace(c)) {
            while (isSpace(*p))
                o.put(*p++);
        } else {
            o.switchTo(0);
            o.put(*p++);
        }
    }
    return o.finish();
}
