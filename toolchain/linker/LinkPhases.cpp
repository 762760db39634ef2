// The link in its fixed order of phases: read, order, collect publics, mark what the entry
// reaches, transfer it into the output module, place, resolve and write.
#include "objfile/HArchive.h"
#include "toolchain/linker/HLinker.h"
#include "toolchain/linker/HOptimizer.h"

#include "core/HException.h"
#include "core/HFileInputByteStream.h"
#include "core/ToolDiagnostics.h"
#include "objfile/VobjMSP430Reader.h"

#include <algorithm>
#include <ostream>

namespace {

HLinker *g_linker = nullptr;

void resolveUndefinedHook(VobjSymbol *symbol)
{
    if (g_linker)
        g_linker->resolveUndefined(symbol);
}

bool isFragmentReached(VobjModule *module)
{
    if (module->marked)
        return true;
    for (VobjSection *section : module->sections)
        for (VobjFragment *fragment : section->fragments)
            if (fragment->marked)
                return true;
    return false;
}

// Releases the process-wide hooks when the link ends, however it ends.
struct HookScope {
    explicit HookScope(HLinker *linker)
    {
        g_linker = linker;
        vobjSectionResolver = [](VobjName name) { return g_linker ? g_linker->findLinkSection(name) : nullptr; };
    }
    ~HookScope()
    {
        g_linker = nullptr;
        vobjUndefinedSymbolHook = nullptr;
        vobjSectionResolver = nullptr;
        vobjMarkLocus = nullptr;
    }
};

// Whether a fragment taken from an input section must start at an even address: anything
// but single bytes may be a word (instructions, words, addresses, reserved space), and the
// core ignores the low bit of a word address, so an odd start corrupts its neighbour.
// A fragment that aligns itself or sets its own origin is left as it is.
bool needsWordStart(VobjFragment *fragment)
{
    for (VobjInsn *item : fragment->items) {
        const VobjClass c = item->objectClass();
        if (item->isMarker() || c == VobjClass::ResetLocusInsn || c == VobjClass::LocalInsn
            || c == VobjClass::BreakInsn || c == VobjClass::LinkIf || c == VobjClass::EndLinkIf)
            continue;
        if (c == VobjClass::OriginInsn)
            return false;
        if (c == VobjClass::AlignInsn) {
            if (static_cast<VobjAlignInsn *>(item)->alignment % 2 == 0)
                return false;
            continue;
        }
        if (c == VobjClass::DefBytesInsn && static_cast<VobjDefBytesInsn *>(item)->width == 1)
            continue;
        return true;
    }
    return false;
}

} // namespace

VobjExpr *vobjItemExpr(VobjInsn *item, int index)
{
    if (index < 1 || index > 4)
        throw HException("bad index in VobjExpr::expr");
    return item->operands[index - 1];
}

void HLinker::runPhases()
{
    HookScope hooks(this);
    m_outputModule->fileName = vobjIntern(m_options.outputFileName);

    readObjectFiles();
    afterObjectsRead();
    readArchives();

    std::stable_sort(modules.begin(), modules.end(), [](VobjModule *a, VobjModule *b) {
        return a->linkOrderPriority < b->linkOrderPriority;
    });

    progress("Check for duplicate publics...");
    collectPublics();

    for (VobjModule *module : modules)
        for (const auto &[from, to] : m_options.renames)
            renameModuleSection(module, from, to);

    if (!m_options.checksumRequests.empty())
        buildChecksumTable();

    progress("Create standard symbols...");
    for (VobjModule *module : modules)
        for (const auto &[name, section] : module->sectionsByName)
            addSectionSymbols(section);
    for (VobjSection *section : m_outputModule->sections)
        addSectionSymbols(section);

    progress("Find entry symbol...");
    findEntrySymbol();

    progress("Mark objects reachable from entry symbol...");
    markReachable();
    if (errorCount() > 0)
        stop(10);

    for (VobjModule *module : modules)
        if (isFragmentReached(module) && !module->parent())
            module->setParent(m_outputModule);

    checkRequiredPlacement();
    if (errorCount() > 0)
        stop(10);

    progress("Transfer reachable fragments...");
    transferFragments();

    progress("Generate section symbols...");
    for (VobjSection *section : m_outputModule->sections) {
        SectionInfo &info = m_sectionInfo[section->name()];
        if (info.endSymbol)
            info.endSymbol->value = new VobjConstExpr(0);
    }

    progress("Transfer public attributes to output module...");
    for (const auto &[name, symbol] : publics)
        if (symbol->marked)
            m_outputModule->addPublic(symbol);

    resolveAddresses(false, false);

    if (m_options.verbose)
        out() << "Run optimizer at level " << m_options.optimizationLevel << "..." << '\n';
    if (m_optimizer)
        m_optimizer->run(m_outputModule);

    progress("Break apart fragments...");
    breakApartFragments();

    progress("Run address resolution...");
    resolveAddresses(true, false);

    progress("Process LINKIF directives...");
    processLinkIf();

    progress("Run final address resolution...");
    resolveAddresses(true, false);

    progress("Transfer attributes to output module...");
    transferAttributes();
    checkGroupOverflow();

    progress("Do link...");
    writeLinkOutput();

    // A section that overflowed its memory runs into whatever lies beyond it; the overlap
    // and address-space reports would only repeat that in other words.
    if (!m_groupOverflow) {
        progress("Check overlapping sections...");
        checkOverlappingSections();

        progress("Check section limits...");
        checkSectionLimits();
    }

    progress("Write file...");
    if (errorCount() > 0)
        stop(10);
    for (VobjSection *section : m_outputModule->sections) {
        const auto it = m_options.sectionFlags.find(section->name());
        if (it != m_options.sectionFlags.end())
            section->addFlags(it->second);
    }
    writeOutput();
}

void HLinker::readObjectFiles()
{
    for (const std::string &path : m_options.objectPaths) {
        try {
            HFileInputByteStream stream(path);
            VobjMSP430Reader reader(stream, true);
            VobjModule *module = reader.read();
            if (!module)
                continue;
            module->fileName = vobjIntern(path);
            modules.push_back(module);
        } catch (const HException &e) {
            fatal(e.message() + " [" + path + "]");
        }
    }
}

void HLinker::readArchives()
{
    std::vector<std::string> paths = m_options.archivePaths;
    std::vector<VobjName> libraryNames = m_options.libraryNames;
    if (m_options.automaticLibraries) {
        // Only object files named on the command line ask for libraries.
        for (VobjModule *module : modules)
            for (VobjName name : module->libraries)
                if (std::find(libraryNames.begin(), libraryNames.end(), name) == libraryNames.end())
                    libraryNames.push_back(name);
    }
    for (VobjName name : libraryNames)
        paths.push_back(m_options.libraryDirectory + "/lib" + vobjNameText(name) + ".kxa");
    for (const std::string &path : paths)
        readArchive(path);
}

void HLinker::readArchive(const std::string &path)
{
    HArchiveContents contents;
    const int result = contents.read(std::fopen(path.c_str(), "rb"), path);
    if (result != 0) {
        contents.close();
        if (std::ostream *message = warnOrError(false))
            *message << "can't open archive file " << path << std::endl;
        return;
    }
    try {
        for (const HArchiveEntry &entry : contents.entries) {
            HArchiveInputByteStream stream(contents, entry);
            VobjMSP430Reader reader(stream, true);
            VobjModule *module = reader.read();
            if (!module)
                continue;
            module->fileName = vobjIntern(entry.nameText());
            archiveModules.push_back(module);
        }
    } catch (const HException &e) {
        contents.close();
        fatal(e.message() + " [" + path + "]");
    }
    contents.close();
}

void HLinker::collectPublics()
{
    for (VobjModule *module : modules) {
        for (const auto &[name, symbol] : module->publics) {
            const auto it = publics.find(name);
            if (it == publics.end())
                publics.emplace(name, symbol);
            else
                reportDuplicatePublic(symbol, it->second);
        }
    }
    for (VobjModule *module : archiveModules) {
        modules.push_back(module);
        for (const auto &[name, symbol] : module->publics)
            publics.emplace(name, symbol); // the first definition stays
    }
}

void HLinker::findEntrySymbol()
{
    if (!m_options.entryName.empty()) {
        m_entrySymbol = findPublic(vobjIntern(m_options.entryName));
        if (!m_entrySymbol) {
            diag().error() << "can't find entry symbol '" << m_options.entryName << "'" << std::endl;
            stop(10);
        }
        return;
    }
    m_entrySymbol = findPublic(vobjIntern("start"));
    if (!m_entrySymbol)
        m_entrySymbol = findPublic(vobjIntern("_main"));
    if (!m_entrySymbol) {
        diag().error() << "can't find an entry symbol (start or _main)" << std::endl;
        stop(10);
    }
}

void HLinker::markReachable()
{
    vobjUndefinedSymbolHook = resolveUndefinedHook;
    vobjMarkLocus = nullptr;
    m_entrySymbol->mark(true);
    for (VobjModule *module : modules)
        for (const auto &[name, section] : module->sectionsByName)
            if (section->flags & VobjSectionKeep)
                section->mark(true);
    for (VobjName name : m_options.keptSymbolOrder) {
        if (VobjSymbol *symbol = findPublic(name))
            symbol->mark(true);
        else if (std::ostream *message = warnOrError(false))
            *message << "kept symbol '" << vobjNameView(name) << "' not found in object files" << std::endl;
    }
    afterMarking();
}

void HLinker::checkRequiredPlacement()
{
    std::set<VobjName> reported;
    for (VobjModule *module : modules) {
        for (VobjSection *section : module->sections) {
            for (VobjFragment *fragment : section->fragments) {
                if (fragment->marked && !m_options.groupedSectionNames.count(section->name())
                    && reported.insert(section->name()).second) {
                    diag().error() << "section '" << vobjNameView(section->name())
                                   << "' is required but has not been placed using -T" << std::endl;
                }
            }
        }
    }
}

void HLinker::transferFragments()
{
    MemoryArena *previous = setCurrentArena(m_outputModule->arena());
    for (VobjName name : m_options.placementOrder) {
        for (VobjModule *module : modules) {
            for (VobjSection *section : module->sections) {
                if (section->name() != name)
                    continue;
                for (VobjFragment *fragment : section->fragments) {
                    if (!fragment->marked)
                        continue;
                    VobjSection *output = m_outputModule->findSectionInfo(name);
                    if (!output) {
                        output = m_outputModule->newSection(name);
                        if (section->sectionKind() != 0)
                            output->setKind(section->sectionKind());
                        SectionInfo &info = m_sectionInfo[name];
                        if (info.beginSymbol)
                            info.beginSymbol->value = new VobjConstExpr(0);
                    } else if (output->sectionKind() != 0 && section->sectionKind() != 0
                               && output->sectionKind() != section->sectionKind()) {
                        diag().error() << "section flags mismatch for section '" << vobjNameView(name) << "'"
                                       << std::endl;
                    }
                    if (m_options.debugFlag)
                        output->appendInsn(new VobjResetLocusInsn);
                    if (!output->currentFragment)
                        output->newFragment();
                    // Contributions are laid end to end; one that ends on an odd byte must
                    // not push the next one's words to odd addresses.
                    if (needsWordStart(fragment))
                        output->appendInsn(new VobjAlignInsn(2));
                    output->merge(fragment);
                }
            }
        }
    }
    setCurrentArena(previous);
}

void HLinker::processLinkIf()
{
    enum class State { Normal, Keep, Drop };
    for (VobjSection *section : m_outputModule->sections) {
        State state = State::Normal;
        for (VobjFragment *fragment : section->fragments) {
            VobjList<VobjInsn *> &items = fragment->items;
            size_t kept = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                VobjInsn *item = items[i];
                const VobjClass c = item->objectClass();
                bool keep = true;
                switch (state) {
                case State::Normal:
                    if (c == VobjClass::LinkIf) {
                        const VobjValue v = vobjItemExpr(item, 1)->evaluate();
                        state = v.value != 0 ? State::Keep : State::Drop;
                        keep = false;
                    }
                    break;
                case State::Drop:
                    if (!item->isMarker()) {
                        keep = false;
                        if (c == VobjClass::EndLinkIf)
                            state = State::Normal;
                    }
                    break;
                case State::Keep:
                    if (c == VobjClass::EndLinkIf) {
                        keep = false;
                        state = State::Normal;
                    }
                    break;
                }
                if (keep)
                    items[kept++] = item;
            }
            items.resize(kept);
        }
    }
}

VobjSymbol *HLinker::findPublic(VobjName name) const
{
    for (VobjModule *module : modules) {
        const auto it = module->publics.find(name);
        if (it != module->publics.end())
            return it->second;
    }
    return nullptr;
}

VobjSection *HLinker::findLinkSection(VobjName name) const
{
    return m_outputModule ? m_outputModule->findSectionInfo(name) : nullptr;
}

void HLinker::breakApartFragments()
{
    MemoryArena *previous = setCurrentArena(m_outputModule->arena());
    for (const auto &[name, section] : m_outputModule->sectionsByName) {
        VobjList<VobjFragment *> taken = section->fragments;
        section->fragments.clear();
        section->currentFragment = nullptr;
        section->newFragment();
        if (section->sectionKind() == VobjSectionKindCode && !taken.empty() && !taken.front()->items.empty()
            && taken.front()->items.front()->objectClass() != VobjClass::AlignInsn)
            section->appendInsn(new VobjAlignInsn(2));
        for (VobjFragment *fragment : taken) {
            for (VobjInsn *item : fragment->items) {
                section->appendInsn(item);
                if (item->objectClass() == VobjClass::BreakInsn) {
                    section->newFragment();
                } else if (auto *insn = vobjCast<VobjProcessorInsn>(item);
                           insn && (insn->extraWord & 0xFFFF) == 0 && !fallsThrough(insn)) {
                    section->newFragment();
                }
            }
        }
        // A cut after the last item leaves an empty fragment behind; it places nothing.
        if (section->fragments.size() > 1 && section->fragments.back()->items.empty()) {
            section->fragments.pop_back();
            section->currentFragment = section->fragments.back();
        }
    }
    setCurrentArena(previous);
}

void HLinker::checkOverlappingSections()
{
    if (m_spaces.empty())
        m_spaces.resize(4);
    for (VobjSection *section : m_outputModule->sections) {
        const int space = memorySpace(section->sectionKind());
        if (space < 0 || space > 3)
            continue;
        auto &intervals = m_spaces[size_t(space)];
        std::vector<std::pair<uint32_t, uint32_t>> added;
        for (VobjFragment *fragment : section->fragments) {
            for (VobjInsn *item : fragment->items) {
                const int32_t n = item->size();
                if (n <= 0 || item->address < 0)
                    continue;
                const uint32_t lo = uint32_t(item->address);
                const uint32_t hi = lo + uint32_t(n) - 1;
                // Intervals are kept sorted by low bound and disjoint.
                auto it = std::upper_bound(intervals.begin(), intervals.end(), std::make_pair(lo, UINT32_MAX));
                bool meets = false;
                if (it != intervals.end() && it->first <= hi)
                    meets = true;
                if (it != intervals.begin() && std::prev(it)->second >= lo)
                    meets = true;
                if (meets) {
                    // Two items at one address is never a sound image.
                    diag().error() << "in section " << vobjNameView(section->name())
                                   << ": multiple items assigned to address range 0x" << std::hex << lo
                                   << " through 0x" << hi << std::dec << std::endl;
                    continue;
                }
                intervals.insert(it, {lo, hi});
            }
        }
    }
}
