// The keyword table, token names and the value type shared by the front end and the
// interpreter.
#include "target/stapl/STAPLTree.h"

STAPLTree::~STAPLTree() = default;

STAPLValue STAPLValue::fromArray(int kind, std::vector<int32_t> elements)
{
    STAPLValue v;
    v.kind = kind;
    v.array = std::make_shared<std::vector<int32_t>>(std::move(elements));
    return v;
}

std::vector<int32_t> &STAPLValue::writable()
{
    if (!array)
        array = std::make_shared<std::vector<int32_t>>();
    else if (array.use_count() > 1)
        array = std::make_shared<std::vector<int32_t>>(*array);
    return *array;
}

namespace stapl {

const std::map<QString, int> &keywordTable()
{
    static const std::map<QString, int> table = [] {
        static const char *const words[] = {
            "ACTION", "BOOLEAN", "CALL", "CRC", "DATA", "DRSCAN", "DRSTOP", "ENDDATA", "ENDPROC", "EXIT", "EXPORT",
            "FOR", "GOTO", "IF", "INTEGER", "IRSCAN", "IRSTOP", "NEXT", "NOTE", "POP", "POSTDR", "POSTIR", "PREDR",
            "PREIR", "PRINT", "PROCEDURE", "PUSH", "STATE", "TRST", "WAIT", "BOOL", "CAPTURE", "CHR$", "COMPARE",
            "CYCLES", "INT", "MAX", "OPTIONAL", "RECOMMENDED", nullptr, "STEP", "THEN", "TO", "USES", "USEC",
            "VECTOR", "VMAP", "FREQUENCY", "BEGIN", "END", "ELSE", "WHILE", "WEND", "REPEAT", "UNTIL", "RESET",
            "IDLE", "DRSELECT", "DRCAPTURE", "DRSHIFT", "DREXIT1", "DRPAUSE", "DREXIT2", "DRUPDATE", "IRSELECT",
            "IRCAPTURE", "IRSHIFT", "IREXIT1", "IRPAUSE", "IREXIT2", "IRUPDATE",
        };
        std::map<QString, int> map;
        int code = Action;
        for (const char *word : words) {
            if (word)
                map[QLatin1String(word)] = code;
            ++code;
        }
        return map;
    }();
    return table;
}

QString tokenName(int code)
{
    static const char *const names[] = {
        "end of file", "label", "identifier", "decimal number", "bit vector", "integer array", "string",
        "';'", "'='", "'=='", "'!='", "'<='", "'>='", "'<'", "'>'", "','", "'['", "']'", "'('", "')'", "'*'",
        "'/'", "'+'", "'-'", "'%'", "'&'", "'&&'", "'|'", "'||'", "'!'", "'~'", "'^'", "'<<'", "'>>'", "'..'",
        "':'",
    };
    if (code >= 0 && code <= Colon)
        return QLatin1String(names[code]);
    for (const auto &[word, value] : keywordTable())
        if (value == code)
            return word;
    return QStringLiteral("unknown");
}

} // namespace stapl
