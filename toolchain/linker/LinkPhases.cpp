// The link in its fixed order of phases: read, order, collect publics, mark what the entry
// reaches, transfer it into the output module, place, resolve and write.
#include "toolchain/linker/HLinker.h"
#include "toolchain/linker/HOptimizer.h"

#include "core/HException.h"

#include <algorithm>
#include <ostream>

namespace {

// The modules of the link find their INIT sections among the output sections while the
// link runs, and their own again when it ends, however it ends.
class ResolverScope {
public:
    explicit ResolverScope(VobjLinkResolver *resolver) : m_resolver(resolver) {}
    ResolverScope(const ResolverScope &) = delete;
    ResolverScope &operator=(const ResolverScope &) = delete;
    ~ResolverScope()
    {
        for (VobjModule *module : m_modules)
            module->linkResolver = nullptr;
    }
    void enter(VobjModule *module)
    {
        module->linkResolver = m_resolver;
        m_modules.push_back(module);
    }

private:
    VobjLinkResolver *m_resolver;
    std::vector<VobjModule *> m_modules;
};

} // namespace

VobjExpr *vobjItemExpr(VobjInsn *item, int index)
{
    if (index < 1 || index > 4)
        throw HException("bad index in VobjExpr::expr");
    // No kind of item has a third or fourth operand.
    return index <= 2 ? item->operands[index - 1] : nullptr;
}

void HLinker::runPhases()
{
    ResolverScope resolver(&m_symbols);
    VobjModule *const output = m_context.outputModule;
    const LinkOptions &options = m_context.options;
    output->fileName = vobjIntern(options.outputFileName);

    m_inputs.readObjectFiles();
    afterObjectsRead();
    m_inputs.readArchives();

    std::stable_sort(modules.begin(), modules.end(), [](VobjModule *a, VobjModule *b) {
        return a->linkOrderPriority < b->linkOrderPriority;
    });

    progress("Check for duplicate publics...");
    m_symbols.collectPublics();

    for (VobjModule *module : modules)
        for (const auto &[from, to] : options.renames)
            renameModuleSection(module, from, to);

    if (!options.checksumRequests.empty())
        m_writer.buildChecksumTable();

    progress("Create standard symbols...");
    // The sections linked whether reached or not are noted on this walk over every module's
    // sections for marking, which would otherwise walk them all once more (in a link of tens
    // of thousands of modules, none of them in the caches by then).
    std::vector<VobjSection *> keptSections;
    for (VobjModule *module : modules)
        for (const auto &[name, section] : module->sectionsByName) {
            addSectionSymbols(section);
            if (section->flags & VobjSectionKeep)
                keptSections.push_back(section);
        }
    for (VobjSection *section : output->sections)
        addSectionSymbols(section);

    for (VobjModule *module : modules)
        resolver.enter(module);
    resolver.enter(output);

    progress("Find entry symbol...");
    m_marking.findEntrySymbol();

    progress("Mark objects reachable from entry symbol...");
    m_marking.markReachable(keptSections);
    afterMarking();
    if (errorCount() > 0)
        stop(10);

    m_marking.adoptReachedModules(output);
    if (errorCount() > 0)
        stop(10);

    progress("Transfer reachable fragments...");
    if (m_optimizer)
        m_optimizer->keepLibraryCode(archiveModules);
    m_layout.transferFragments(m_marking.takeReachedFragments());

    progress("Generate section symbols...");
    for (VobjSection *section : output->sections) {
        SectionInfo &info = m_layout.info(section->name());
        if (info.endSymbol)
            info.endSymbol->value = new VobjConstExpr(0);
    }

    progress("Transfer public attributes to output module...");
    // The publics come in the order of the output's map: each goes on at its end without a
    // search (tens of thousands of them in a link of as many modules), into room taken once
    // for all of them rather than through every smaller size.
    output->publics.reserve(output->publics.size() + publics.size());
    const auto *const publicsEnd = publics.end();
    for (const auto *entry = publics.begin(); entry != publicsEnd; ++entry) {
        // Each symbol lies with its own module: the one eight ahead is asked for.
        if (publicsEnd - entry > 8)
            __builtin_prefetch(entry[8].second);
        if (VobjSymbol *const symbol = entry->second; symbol->marked)
            output->publics[symbol->name()] = symbol;
    }

    resolveAddresses(false, false);

    if (options.verbose)
        out() << "Run optimizer at level " << options.optimizationLevel << "..." << '\n';
    if (m_optimizer)
        m_optimizer->run(output);

    progress("Break apart fragments...");
    breakApartFragments();

    progress("Run address resolution...");
    resolveAddresses(true, false);

    progress("Process LINKIF directives...");
    const bool linkIfDropped = m_layout.hasLinkConditions() && m_symbols.processLinkIf();

    progress("Run final address resolution...");
    if (linkIfDropped)
        resolveAddresses(true, false);
    else
        resolveAddressesAgain(true, false);

    progress("Transfer attributes to output module...");
    transferAttributes();
    checkGroupOverflow();

    progress("Do link...");
    writeLinkOutput();

    // A section that overflowed its memory runs into whatever lies beyond it; the overlap
    // and address-space reports would only repeat that in other words.
    if (!m_layout.groupOverflow()) {
        progress("Check overlapping sections...");
        checkOverlappingSections();

        progress("Check section limits...");
        checkSectionLimits();
    }

    progress("Write file...");
    if (errorCount() > 0)
        stop(10);
    for (VobjSection *section : output->sections) {
        const auto it = options.sectionFlags.find(section->name());
        if (it != options.sectionFlags.end())
            section->addFlags(it->second);
    }
    writeOutput();
}
