// The assembler's statement loop: label field, dispatch through the directive table, the
// end-of-statement and end-of-input checks, labels, symbols and the current section.
#include "toolchain/assembler/Assembler.h"

#include "objfile/VobjMSP430Insn.h"

Assembler::Assembler(std::ostream *diagnostics) : reader(diagnostics), currentModule(new VobjModule)
{
    reader.fileChanged = [this](const std::string &path) { fileChanged(path); };
}

Assembler::~Assembler() = default;

bool Assembler::uses20BitCodeAddresses() const
{
    return codeAddressSpace == 1024 || (cpuxEnabled && codeAddressSpace == 0);
}

int Assembler::skipBlanks(int mode)
{
    while (tok() == TokWhiteSpace)
        next(mode);
    return tok();
}

// ---- directive table

void Assembler::registerName(const std::string &name, HAsParser *handler, bool alwaysRun)
{
    m_directives[vobjIntern(name)] = Directive{handler, alwaysRun};
    std::string lower = name;
    for (char &c : lower)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    m_directives[vobjIntern(lower)] = Directive{handler, alwaysRun};
}

void Assembler::registerDirective(const char *name, HAsParser *handler, bool alwaysRun)
{
    m_handlers.emplace_back(handler);
    registerName(name, handler, alwaysRun);
    if (name[0] == '.')
        registerName(name + 1, handler, alwaysRun);
}

const Assembler::Directive *Assembler::lookupDirective(VobjName name) const
{
    const auto it = m_directives.find(name);
    return it == m_directives.end() ? nullptr : &it->second;
}

// ---- assembly state

void Assembler::buildOperatorTable()
{
    struct WordOperator {
        const char *name;
        int kind;
    };
    static const WordOperator words[] = {
        {"DEFINED", TokDefined}, {".DEFINED.", TokDefined}, {"HIGH", TokHigh}, {"HBYTE", TokHigh},
        {".HIGH.", TokHigh}, {".HBYTE.", TokHigh}, {"LOW", TokLow}, {"LBYTE", TokLow}, {".LOW.", TokLow},
        {".LBYTE.", TokLow}, {"UHALF", TokUHalf}, {"HWORD", TokUHalf}, {".HWORD.", TokUHalf},
        {"LHALF", TokLHalf}, {"LWORD", TokLHalf}, {".LWORD.", TokLHalf}, {"THIS", TokDollar},
        {"SIZEOF", TokSizeof}, {".SIZEOF.", TokSizeof}, {"STARTOF", TokStartof}, {"SFB", TokStartof},
        {".STARTOF.", TokStartof}, {"ENDOF", TokEndof}, {"SFE", TokEndof}, {".ENDOF.", TokEndof},
        {"NOT", TokTilde}, {".NOT.", TokTilde}, {"LNOT", TokBang}, {".LNOT.", TokBang}, {"SHL", TokShl},
        {".SHL.", TokShl}, {"SHR", TokShr}, {".SHR.", TokShr}, {"ASHR", TokAshr}, {".ASHR.", TokAshr},
        {"LT", TokLess}, {".LT.", TokLess}, {"LE", TokLessEqual}, {".LE.", TokLessEqual},
        {"GT", TokGreater}, {".GT.", TokGreater}, {"GE", TokGreaterEqual}, {".GE.", TokGreaterEqual},
        {"EQ", TokEqual}, {".EQ.", TokEqual}, {"NE", TokNotEqual}, {".NE.", TokNotEqual},
        {"AND", TokAmpersand}, {".AND.", TokAmpersand}, {"XOR", TokCaret}, {".XOR.", TokCaret},
        {"OR", TokBar}, {".OR.", TokBar}, {"LAND", TokLogicalAnd}, {".LAND.", TokLogicalAnd},
        {"LOR", TokLogicalOr}, {".LOR.", TokLogicalOr},
    };
    for (const WordOperator &w : words) {
        std::string lower = w.name;
        for (char &c : lower)
            c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        m_wordOperators[vobjIntern(w.name)] = w.kind;
        m_wordOperators[vobjIntern(lower)] = w.kind;
    }
    const char *sfr[4] = {"sfrb", "sfrw", "sfrl", "sfra"};
    for (int i = 0; i < 4; ++i)
        m_sfrNames[i] = vobjIntern(sfr[i]);
    static const char *builtIn[6] = {"CODE", "IDATA0", "ISR", "CONST", "INTVEC", "UDATA0"};
    for (int i = 0; i < 6; ++i) {
        if (sectionNames[i].empty())
            sectionNames[i] = builtIn[i];
    }
    noOptimise = true;
    scopeStack.clear();
    scopeStack.push_back(currentModule);
    endSeen = false;
}

void Assembler::applyWordOperator()
{
    if (tok() != TokIdentifier)
        return;
    const auto it = m_wordOperators.find(reader.tokenName());
    if (it != m_wordOperators.end())
        reader.setKind(it->second);
}

// ---- statement loop

void Assembler::assembleText(const std::string &text, const std::string &name)
{
    reader.pushText(text, name, 0);
    assembleStatement();
}

void Assembler::assembleStatement()
{
    static const VobjName setName = vobjIntern("SET");
    next(LexWhiteSpaceToken);
    while (tok() != TokEndOfInput && !endSeen) {
        statementLabel = nullptr;
        labelSymbol = nullptr;
        statementMarker = nullptr;

        // Label field: only a name in the first column can be a label.
        if (assemblyActive && tok() == TokIdentifier) {
            const VobjName first = reader.tokenName();
            bool isSfr = false;
            for (VobjName sfr : m_sfrNames)
                isSfr = isSfr || sfr == first;
            if (!isSfr && vobjNameView(first)[0] != '.' && tryMacroCall(first)) {
                // The call is the whole statement; the expansion's lines follow as statements
                // of their own, each with its own label field.
            } else if (!isSfr && vobjNameView(first)[0] != '.') {
                statementLabel = first;
                next(LexDottedNames);
                skipBlanks(LexDottedNames);
                if (tok() == TokColon || tok() == TokDoubleColon) {
                    const bool exported = tok() == TokDoubleColon;
                    defineStatementLabel();
                    if (exported && labelSymbol)
                        currentModule->addPublic(labelSymbol);
                    next(LexDottedNames);
                    skipBlanks(LexDottedNames);
                }
            }
        } else {
            skipBlanks(LexDottedNames);
            if (tok() == TokHash)
                next(LexSkipWhiteSpace);
        }

        // Name field.
        skipBlanks(LexDottedNames);
        VobjName name = nullptr;
        if (tok() == TokAssign)
            name = setName;
        else if (tok() == TokIdentifier)
            name = reader.tokenName();
        if (name) {
            const Directive *directive = lookupDirective(name);
            if (directive && (assemblyActive || directive->alwaysRun)) {
                statementName = name;
                next(LexSkipWhiteSpace);
                skipBlanks(LexSkipWhiteSpace);
                directive->handler->parse(*this);
            } else if (directive || !assemblyActive) {
                skipRestOfLine();
            } else if (macroTable.count(name)) {
                // A label before a call names the place where the expansion starts.
                if (statementLabel && !labelSymbol)
                    defineStatementLabel();
                tryMacroCall(name);
            } else {
                reader.error() << "unknown mnemonic or directive " << vobjNameView(name) << '\n';
                skipRestOfLine();
            }
        } else if (assemblyActive && statementLabel && !labelSymbol) {
            defineStatementLabel();
        }

        // End of statement: a '*' starts a comment here too.
        skipBlanks(LexSkipWhiteSpace);
        if (tok() != TokEndOfLine && tok() != TokEndOfInput && tok() != TokStar)
            reader.error() << "characters after end of statement\n";
        skipRestOfLine();
        if (tok() != TokEndOfInput)
            next(LexWhiteSpaceToken);
    }
    endOfInputChecks();
}

void Assembler::endOfInputChecks()
{
    for (const auto &[name, symbol] : currentModule->publics) {
        if (!symbol->value)
            reader.error() << "symbol '" << vobjNameView(name) << "' is marked for export but isn't defined\n";
    }
    if (!scopeStack.empty() && scopeStack.back() != currentModule)
        reader.error() << "unclosed structure at end of file\n";
    // Nothing opened in one input may reach into the next: an open IF would silently skip
    // the next file, an open block would swallow its code.
    if (!conditionalStack.empty())
        reader.error() << "IF without ENDIF at end of file\n";
    if (linkIfOpen)
        reader.error() << "LINKIF without ENDLINKIF at end of file\n";
    conditionalStack.clear();
    updateConditionalState();
    repeatStack.clear();
    scopeStack.assign(1, currentModule);
    procDepth = 0;
    linkIfOpen = false;
    reader.dropSources();
}

void Assembler::updateConditionalState()
{
    assemblyActive = true;
    for (int flags : conditionalStack)
        assemblyActive = assemblyActive && !(flags & 2);
}

// ---- labels, symbols and sections

bool Assembler::requireSection()
{
    if (currentSection)
        return true;
    reader.error() << "no section selected\n";
    return false;
}

VobjLocus *Assembler::symbolLocus()
{
    if (!debugInfo || !lineFileItem)
        return nullptr;
    return new VobjLocus(reader.lineNumber(), VobjLocusSymbol, lineFileItem);
}

bool Assembler::defineStatementLabel()
{
    if (!requireSection())
        return false;
    if (labelSymbol || !statementLabel)
        return true;
    VobjSymbol *symbol = lookupSymbol(statementLabel);
    if (!symbol)
        symbol = enterNewSymbol(statementLabel);
    else if (symbol->value)
        reader.error() << vobjNameView(statementLabel) << " already defined\n";
    labelSymbol = symbol;
    if (VobjLocus *locus = symbolLocus())
        symbol->locus = locus;
    auto *marker = new VobjMarker;
    if (debugInfo)
        marker->setName(statementLabel);
    marker->symbol = symbol;
    auto *location = new VobjMarkerExpr(marker);
    location->type = symbol->type;
    symbol->value = location;
    markItem(marker);
    currentSection->appendInsn(marker);
    return true;
}

void Assembler::rejectStatementLabel()
{
    if (statementLabel)
        reader.error() << statementNameText() << " must not have a label\n";
}

void Assembler::markItem(VobjInsn *item)
{
    if (noOptimise)
        item->extraWord |= 12;
}

bool Assembler::appendItem(VobjInsn *item)
{
    if (!requireSection())
        return false;
    if (debugInfo && lineFileItem)
        currentSection->appendInsn(new VobjLocus(reader.lineNumber(), VobjLocusPlaced, lineFileItem));
    markItem(item);
    currentSection->appendInsn(item);
    return true;
}

void Assembler::switchSection(VobjName name, uint32_t kind)
{
    static const char *const kindNames[5] = {"", ".PSECT", ".DSECT", ".USECT", ".CSECT"};
    VobjSection *section = currentModule->findSectionInfo(name);
    if (!section) {
        section = currentModule->newSection(name);
        section->setKind(kind);
        currentSection = section;
        return;
    }
    currentSection = section;
    const uint32_t old = section->sectionKind();
    if (old == 0) {
        section->addFlags(kind & VobjSectionKindMask);
        return;
    }
    if (old == kind)
        return;
    reader.error() << "conflicting section type for " << vobjNameView(name) << ": declared as "
                   << (old <= 4 ? kindNames[old] : "") << ", redeclared as " << (kind <= 4 ? kindNames[kind] : "")
                   << '\n';
}

VobjSymbol *Assembler::lookupSymbol(VobjName name) const
{
    for (auto it = scopeStack.rbegin(); it != scopeStack.rend(); ++it) {
        const auto found = (*it)->names.find(name);
        if (found != (*it)->names.end()) {
            if (auto *symbol = vobjCast<VobjSymbol>(found->second))
                return symbol;
        }
    }
    return currentModule->findSymbol(name);
}

VobjSymbol *Assembler::enterNewSymbol(VobjName name)
{
    auto *symbol = new VobjSymbol(name);
    currentModule->addSymbol(symbol);
    currentModule->names[name] = symbol;
    symbol->scope = currentModule;
    return symbol;
}

void Assembler::removeSymbol(const std::string &text)
{
    currentModule->removeSymbol(vobjIntern(text));
}

void Assembler::fileChanged(const std::string &path)
{
    lineFileItem = new VobjFilename(internNameN(path.data(), int(path.size()), 0x12));
    if (currentSection)
        currentSection->appendInsn(lineFileItem);
}
