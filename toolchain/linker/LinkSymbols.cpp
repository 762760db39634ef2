// The linker's symbol services: the ___begin_/___end_ pair of every section name, the
// duplicate-public report and the binding of undefined references to publics.
#include "toolchain/linker/HLinker.h"

#include "core/ToolDiagnostics.h"

#include <ostream>

namespace {

const char *locusFile(VobjLocus *locus)
{
    return locus && locus->file && locus->file->fileName ? locus->file->fileName->text : nullptr;
}

} // namespace

VobjSymbol *HLinker::makeSectionSymbol(VobjSection *section, const std::string &prefix)
{
    MemoryArena *previous = setCurrentArena(m_outputModule->arena());
    auto *symbol = new VobjSymbol(vobjIntern(prefix + vobjNameText(section->name())));
    symbol->value = new VobjConstExpr(0);
    setCurrentArena(previous);
    publics[symbol->name()] = symbol;
    return symbol;
}

void HLinker::addSectionSymbols(VobjSection *section)
{
    const auto [it, inserted] = m_sectionInfo.try_emplace(section->name());
    if (!inserted && it->second.beginSymbol)
        return;
    it->second.beginSymbol = makeSectionSymbol(section, "___begin_");
    it->second.endSymbol = makeSectionSymbol(section, "___end_");
}

void HLinker::reportDuplicatePublic(VobjSymbol *entering, VobjSymbol *known)
{
    const std::string name = vobjNameText(entering->name());
    diag().error() << "duplicate public symbol '" << name << "'" << std::endl;
    const char *enteringFile = locusFile(entering->locus);
    const char *knownFile = locusFile(known->locus);
    if (enteringFile && knownFile) {
        std::ostream &s = diag().stream();
        writeLocation(s, enteringFile, entering->locus->line);
        s << ": error: symbol '" << name << "' defined here..." << std::endl;
        writeLocation(s, knownFile, known->locus->line);
        s << ": error: ...and '" << name << "' also defined here" << std::endl;
    }
    stop(10);
}

void HLinker::resolveUndefined(VobjSymbol *symbol)
{
    if (symbol->value)
        return;
    const auto it = publics.find(symbol->name());
    if (it != publics.end() && it->second != symbol) {
        MemoryArena *previous = setCurrentArena(m_outputModule->arena());
        symbol->value = new VobjSymbolExpr(it->second);
        setCurrentArena(previous);
        if (!symbol->type)
            symbol->type = symbol->value->type;
        return;
    }
    if (!m_reportedUndefined.insert(symbol->name()).second)
        return;
    std::ostream *s;
    if (vobjMarkLocus) {
        s = &diag().stream();
        writeLocation(*s, locusFile(vobjMarkLocus), vobjMarkLocus->line);
        *s << ": error: ";
        // Counted like every other error, though written with its place in front.
        ++m_placedErrors;
    } else {
        s = &diag().error();
    }
    *s << "undefined symbol '" << vobjNameView(symbol->name()) << "'" << std::endl;
}
