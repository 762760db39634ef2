// Directives that set properties of the module (attributes, libraries, link priority), add
// bookkeeping items, report user errors, and include source or binary files.
#include "toolchain/assembler/Assembler.h"

#include <fstream>
#include <iterator>

namespace {

// The string operand of a directive, read past; none (reported) when it is not a string.
VobjName stringOperand(Assembler &as)
{
    if (as.tok() != TokString) {
        as.reader.error() << "string expected for " << as.statementNameText() << '\n';
        as.skipRestOfLine();
        return nullptr;
    }
    const VobjName text = as.reader.tokenName();
    as.next();
    return text;
}

void attributeDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    if (as.tok() != TokString) {
        stringOperand(as);
        return;
    }
    const VobjName name = as.reader.tokenName();
    as.next();
    if (as.tok() != TokComma) {
        as.reader.error() << "comma expected\n";
        as.skipRestOfLine();
        return;
    }
    as.next();
    if (const VobjName value = stringOperand(as))
        as.currentModule->setAttribute(name, value);
}

void includeLibDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    if (const VobjName library = stringOperand(as))
        as.currentModule->addLibrary(library);
}

void priorityDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    VobjExpr *value = as.parseExpression();
    int64_t priority = 0;
    if (as.requireAbsolute(value, as.statementNameText()) && as.isAbsolute(value, &priority))
        as.currentModule->linkOrderPriority = int32_t(uint32_t(uint64_t(priority)));
}

void initDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    if (const VobjName section = stringOperand(as))
        as.appendItem(new VobjInitInsn(section, as.currentModule));
}

void fileDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    if (const VobjName name = stringOperand(as))
        as.appendItem(new VobjFilename(name));
}

void errorDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    as.reader.error() << "error encountered " << as.reader.takeLineFromToken() << '\n';
}

// The file name of INCLUDE and INCLUDEBIN, "name" or <name>; the rest of the line is
// discarded either way. False (reported) when there is no name.
bool includeName(Assembler &as, std::string &name, bool &angle)
{
    angle = as.tok() == TokLess;
    if (angle)
        as.reader.readAngleString();
    if (as.tok() != TokString) {
        as.reader.error() << "invalid INCLUDE directive\n";
        as.skipRestOfLine();
        return false;
    }
    name = as.reader.tokenText();
    as.skipRestOfLine();
    return true;
}

void includeDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    std::string name;
    bool angle = false;
    if (includeName(as, name, angle))
        as.reader.pushIncludeFile(name, angle);
}

void includeBinDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    std::string name;
    bool angle = false;
    if (!includeName(as, name, angle))
        return;
    std::ifstream file;
    std::string refused;
    const SourceFileKind kind = sourceFileKind(name);
    if (kind == SourceFileKind::NotRegular)
        refused = name;
    else if (kind == SourceFileKind::Regular)
        file.open(name, std::ios::in | std::ios::binary);
    if (!file.is_open() && refused.empty()) {
        const auto search = [&](SearchFile &list) {
            if (!refused.empty())
                return false;
            const bool found = list.open(name, file, true);
            refused = list.refusedPath();
            return found;
        };
        const bool found = angle ? search(as.reader.systemIncludes) || search(as.reader.userIncludes)
                                 : search(as.reader.userIncludes);
        if (!found && refused.empty()) {
            as.reader.error() << "can't open file '" << name << "'\n";
            return;
        }
    }
    if (!refused.empty()) {
        as.reader.error() << "can't include '" << name << "': '" << refused << "' is not a regular file\n";
        return;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (char byte : bytes) {
        if (!as.appendItem(new VobjDefBytesInsn(as.newConstant(static_cast<unsigned char>(byte)), 1)))
            break;
    }
}

} // namespace

void Assembler::registerModuleDirectives()
{
    struct Entry {
        const char *name;
        HAsDirective::Function function;
        bool alwaysRun;
    };
    static const Entry entries[] = {
        {".ATTR", attributeDirective, false},   {".INCLUDELIB", includeLibDirective, false},
        {".PRIORITY", priorityDirective, false}, {".INIT", initDirective, true},
        {".FILE", fileDirective, false},         {".ERROR", errorDirective, false},
        {".INCLUDE", includeDirective, false},   {".INCLUDEBIN", includeBinDirective, false},
    };
    for (const Entry &e : entries)
        registerDirective(e.name, new HAsDirective(e.function, 0), e.alwaysRun);
}
