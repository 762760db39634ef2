// Macro bodies are cut into pieces once, when they are defined, so a call only joins the
// pieces with its arguments; the list splitter serves macro headers and REPTI/REPTC.
#include "toolchain/assembler/AsmMacro.h"

#include "toolchain/assembler/Assembler.h"

#include <cstdio>
#include <unordered_map>

namespace {

bool isMacroLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isMacroDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordChar(char c) { return isMacroLetter(c) || isMacroDigit(c) || c == '_'; }
bool isNameChar(char c) { return isWordChar(c) || c == '$' || c == '@' || c == '.'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// A character of a REPTC string as a character constant. Characters the argument splitter
// or the lexer would take apart (blanks, commas, quotes, comment starts, backslashes) and
// bytes outside printable ASCII are written as hexadecimal escapes.
std::string characterConstant(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F && c != ',' && c != ';' && c != '"' && c != '\\' && c != '/') {
        return std::string("'") + c + "'";
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "'\\x%02X'", byte);
    return buffer;
}

} // namespace

void MacroDefinition::compileBody(const std::vector<std::string> &parameterNames, const std::string &text)
{
    std::unordered_map<std::string, int> index;
    for (size_t i = 0; i < parameterNames.size(); ++i)
        index[parameterNames[i]] = int(i);
    parameterCount = int(parameterNames.size());
    body.clear();

    std::string literal;
    const auto closeLiteral = [&] {
        body.push_back({MacroPieceText, 0, literal});
        literal.clear();
    };
    bool symbolValueNext = false;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (isMacroLetter(c)) {
            size_t end = i;
            while (end < n && isWordChar(text[end]))
                ++end;
            std::string word = text.substr(i, end - i);
            i = end;
            if (symbolValueNext) {
                symbolValueNext = false;
                closeLiteral();
                body.push_back({MacroPieceSymbolValue, 0, word});
                continue;
            }
            const auto found = index.find(word);
            if (found != index.end()) {
                closeLiteral();
                body.push_back({MacroPieceParameter, found->second, std::string()});
                continue;
            }
            literal += word;
            if (i < n && text[i] == '?') {
                closeLiteral();
                body.push_back({MacroPieceCounter, 0, std::string()});
                ++i;
            }
            continue;
        }
        // "$$" names the word directly after it; anything else in between cancels it.
        symbolValueNext = false;
        if (c == '$' && i + 1 < n && text[i + 1] == '$') {
            symbolValueNext = true;
            i += 2;
        } else if (c == '#' && i + 1 < n && text[i + 1] == '#') {
            i += 2;
        } else {
            literal += c;
            ++i;
        }
    }
    closeLiteral();
    bodySize = 0;
    for (const MacroPiece &piece : body)
        bodySize += piece.text.size() + (piece.kind == MacroPieceText ? 0 : 8);
}

std::string MacroDefinition::symbolValueText(Assembler &as, const std::string &name)
{
    VobjSymbol *symbol = as.currentModule->findSymbol(vobjIntern(name));
    if (!symbol) {
        as.reader.error() << "reference to non-existent symbol " << name << '\n';
        return std::string();
    }
    const VobjValue value = symbol->evaluate();
    if (value.undefined || value.section) {
        as.reader.error() << "absolute assemble-time constant need for MACRO symbol value\n";
        return std::string();
    }
    return std::to_string(static_cast<long long>(value.value));
}

std::string MacroDefinition::expand(Assembler &as, const std::string &text) const
{
    // Each argument is a run of the call's text: the characters an argument takes follow one
    // another, since only a separator (which ends it) or a slash ending the line is passed over.
    std::vector<std::string_view> arguments;
    arguments.reserve(size_t(parameterCount));
    size_t start = 0, end = 0;  // the current argument, empty while start == end
    const auto take = [&](size_t at) {
        if (start == end)
            start = at;
        end = at + 1;
    };
    bool inString = false;
    bool escape = false;
    const size_t n = text.size();
    size_t i = 0;
    for (; i < n; ++i) {
        if (int(arguments.size()) >= parameterCount)
            break;
        const char c = text[i];
        if (c == '\n' || c == ';' || (c == '/' && i + 1 < n && text[i + 1] == '/'))
            break;
        // A slash that ends the line is dropped.
        if (c == '/' && (i + 1 == n || text[i + 1] == '\n'))
            continue;
        const bool escaped = escape;
        escape = false;
        if (c == ' ' || c == '\t' || c == ',') {
            if (inString) {
                take(i);
            } else if (start != end) {
                arguments.emplace_back(text.data() + start, end - start);
                start = end = 0;
            }
        } else if (c == '"') {
            take(i);
            if (!escaped)
                inString = !inString;
        } else if (c == '\\') {
            take(i);
            escape = !escaped;
        } else {
            take(i);
        }
    }
    if (start != end)
        arguments.emplace_back(text.data() + start, end - start);
    if (inString) {
        as.reader.error() << "MACRO passed unterminated string\n";
        return std::string();
    }
    if (int(arguments.size()) != parameterCount) {
        as.reader.error() << "MACRO " << name << " expected " << parameterCount << " arguments, got "
                          << arguments.size() << '\n';
        return std::string();
    }
    std::string out;
    out.reserve(bodySize + text.size());
    for (const MacroPiece &piece : body) {
        switch (piece.kind) {
        case MacroPieceParameter: out += arguments[size_t(piece.parameterIndex)]; break;
        case MacroPieceText: out += piece.text; break;
        case MacroPieceCounter: out += std::to_string(as.macroExpansionCount); break;
        case MacroPieceSymbolValue: out += symbolValueText(as, piece.text); break;
        }
        // Past the bound the text is refused whole when it is pushed; building more is waste.
        if (out.size() > SourceReader::maxExpansionBytes)
            break;
    }
    ++as.macroExpansionCount;
    out.append(text, i, std::string::npos);
    return out;
}

void splitItemList(std::vector<std::string> &items, const std::string &text, bool explode)
{
    std::string current;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\n' || c == ';' || (c == '/' && i + 1 < n && text[i + 1] == '/'))
            break;
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == ',') {
            items.push_back(current);
            current.clear();
            ++i;
        } else if (c == '"' && explode) {
            for (++i; i < n && text[i] != '"' && text[i] != '\n'; ++i)
                items.push_back(characterConstant(text[i]));
            // The closing quote and the separator after it.
            if (i < n && text[i] == '"') {
                ++i;
                if (i < n && text[i] != '\n')
                    ++i;
            }
            current.clear();
        } else {
            current += c;
            ++i;
        }
    }
    if (!current.empty())
        items.push_back(current);
}

bool matchesLeadingWord(std::string_view line, std::string_view word)
{
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (word.empty() || line.size() - i < word.size())
        return false;
    for (size_t k = 0; k < word.size(); ++k) {
        if (upper(line[i + k]) != upper(word[k]))
            return false;
    }
    const size_t end = i + word.size();
    if (end == line.size())
        return true;
    const char next = line[end];
    // A tab or a comment ends the word as well as a blank does: "ENDR<tab>; note" closes a
    // loop body like "ENDR ; note".
    return next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == ';' ||
           (next == '/' && end + 1 < line.size() && line[end + 1] == '/');
}

std::string_view statementNameOf(std::string_view line)
{
    const auto skipBlanks = [&](size_t i) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        return i;
    };
    const auto wordEnd = [&](size_t i) {
        while (i < line.size() && isNameChar(line[i]))
            ++i;
        return i;
    };
    size_t start = skipBlanks(0);
    size_t end = wordEnd(start);
    if (end == start)
        return {};
    if (start > 0 || line[0] == '.')
        return line.substr(start, end - start);
    // A word in the first column is a label; the name follows it (and its colons).
    size_t i = skipBlanks(end);
    for (int colons = 0; colons < 2 && i < line.size() && line[i] == ':'; ++colons)
        ++i;
    start = skipBlanks(i);
    end = wordEnd(start);
    return line.substr(start, end - start);
}

bool Assembler::tryMacroCall(VobjName name)
{
    const auto found = macroTable.find(name);
    if (found == macroTable.end())
        return false;
    const MacroDefinition &macro = *found->second;
    const std::string arguments = reader.readRestOfLine();
    std::string expansion = macro.expand(*this, arguments);
    if (!expansion.empty() && reader.pushExpansion(std::move(expansion), macro.fileName, macro.line))
        reader.setKind(TokEndOfLine);
    return true;
}
