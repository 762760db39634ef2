// The end of a link: attributes into the output module, encoding, the linkage map, and the
// executable or image file, which replaces its target only when written completely.
#include "toolchain/linker/LinkWriter.h"

#include "toolchain/linker/LinkContext.h"
#include "toolchain/linker/LinkInputs.h"
#include "toolchain/linker/LinkSymbolTable.h"
#include "toolchain/linker/LinkTarget.h"
#include "toolchain/linker/LiveMarking.h"
#include "toolchain/linker/SectionLayout.h"

#include "core/HException.h"
#include "core/OutputFailure.h"
#include "core/OutputFile.h"
#include "core/ToolDiagnostics.h"
#include "objfile/CodeBuffer.h"

#include "objfile/VobjPoolSize.h"

#if __has_include("objfile/VobjWriter.h")
#include "objfile/VobjWriter.h"
#define TARVEX_HAVE_VOBJ_WRITER 1
#endif

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <ostream>

void LinkWriter::transferAttributes()
{
    for (VobjModule *module : m_inputs.modules)
        for (const auto &[name, value] : module->attributes)
            m_context.outputModule->setAttribute(name, value);
    for (const auto &[name, value] : m_context.options.attributes)
        m_context.outputModule->setAttribute(name, value);
}

void LinkWriter::writeLinkOutput()
{
    m_layout.resolveAddressesAgain(false, false);

    m_context.progress("Info: Encode instructions...");
    MemoryArena *previous = setCurrentArena(m_context.outputModule->arena());
    {
        // An executable's string pool is summed on this walk, which meets every item: the
        // walk the length needs would otherwise read the model's items once more (some 5 %
        // of a link of 32,000 objects).
        const bool executable = m_context.options.outputFormat == "kxx";
        VobjPoolSize pool;
        for (VobjSection *section : m_layout.outputSectionsByName())
            for (VobjFragment *fragment : section->fragments)
                vobjForEachItem(fragment->items, [&](VobjInsn *item) {
                    // Instructions append their words, so stale bytes of an earlier encoding go first.
                    if (item->objectClass() == VobjClass::ProcessorInsn)
                        item->clearBytes();
                    item->encode();
                    if (executable)
                        pool.addItem(item);
                });
        if (executable)
            m_poolSize = pool.lengthOf(m_context.outputModule, true);
    }
    setCurrentArena(previous);

    computeChecksums();

    if (!m_context.options.mapFlag)
        return;
    // A map file is made in memory and written whole like every other output, so a failed
    // write leaves the old map in place; it counts as an error, so the link does not pass.
    std::ostringstream text;
    std::ostream *stream = m_context.options.mapFileName.empty() ? &m_context.out() : &text;
    std::vector<VobjSymbol *> symbols;
    symbols.reserve(m_symbols.publics.size());
    for (const auto &[name, symbol] : m_symbols.publics)
        symbols.push_back(symbol);
    std::stable_sort(symbols.begin(), symbols.end(), [](VobjSymbol *a, VobjSymbol *b) {
        return vobjNameView(a->name()) < vobjNameView(b->name());
    });
    *stream << "\nSYMBOLS BY NAME\n\n";
    printMapSymbols(*stream, symbols);
    *stream << "\n\nSYMBOLS BY VALUE\n\n";
    // Values are looked up once; a symbol the marking never reached keeps its place unread.
    std::vector<std::pair<int64_t, VobjSymbol *>> byValue;
    for (VobjSymbol *symbol : symbols)
        byValue.emplace_back(symbol->marked ? symbol->evaluate().value : 0, symbol);
    std::stable_sort(byValue.begin(), byValue.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < symbols.size(); ++i)
        symbols[i] = byValue[i].second;
    printMapSymbols(*stream, symbols);
    stream->flush();
    if (m_context.options.mapFileName.empty())
        return;
    const std::string map = text.str();
    bool opened = false;
    if (const int error = writeOutputFile(m_context.options.mapFileName, map.data(), map.size(), &opened))
        m_context.diag().error() << startingCapital(outputFailure(m_context.options.mapFileName, opened, error)) << std::endl;
}

void LinkWriter::printMapSymbols(std::ostream &stream, const std::vector<VobjSymbol *> &symbols)
{
    for (VobjSymbol *symbol : symbols) {
        // The optimiser may have removed an unmarked symbol's label: its value is not read.
        if (!symbol->marked)
            continue;
        const VobjValue v = symbol->evaluate();
        if (!v.message.empty() || !symbol->value)
            continue;
        char line[64];
        std::snprintf(line, sizeof line, "%8x ", unsigned(uint32_t(v.value)));
        stream << line;
        std::string section = v.section ? vobjNameText(v.section->name()) : std::string();
        section.resize(std::max<size_t>(section.size(), 10), ' ');
        std::string name = vobjNameText(symbol->name());
        name.resize(std::max<size_t>(name.size(), 20), ' ');
        stream << section << ' ' << name;
        if (symbol->patchable)
            stream << " (patchable)";
        if (symbol->patched)
            stream << " (patched)";
        stream << '\n';
    }
}

void LinkWriter::writeExecutable(const std::string &path)
{
#ifdef TARVEX_HAVE_VOBJ_WRITER
    try {
        VobjWriter writer(false);
        // The file is laid out for its string pool's length, known before anything is written,
        // so the pool and the body go to their places in it a quarter-megabyte at a time while
        // the rest is encoded, and the disk takes them meanwhile: nothing is held whole or
        // copied. Where the target cannot be written so (a pipe, a device), the body of up to
        // 4 MiB is held and written once and a larger one's goes on to a file beside it.
        const size_t poolSize = m_poolSize ? *m_poolSize : VobjWriter::poolSizeOf(m_context.outputModule);
        writer.writeInPlace(path, poolSize, size_t(1) << 18, size_t(4) << 20);
        m_context.outputModule->write(writer);
        // Written through a temporary beside the target, which it replaces only when complete.
        bool opened = false;
        if (const int error = writer.writeFileReturningError(path, &opened))
            m_context.fatal(outputFailure(path, opened, error));
    } catch (const HException &e) {
        m_context.fatal(e.message());
    }
#else
    m_context.fatal(outputOpenFailure(path, "no object writer in this build"));
#endif
}

void LinkWriter::writeImage(CodeBuffer &buffer)
{
    // Records go out in ascending address order, as programmers and the hex tool expect;
    // the sections come by name, so their items are put in address order first.
    std::vector<VobjInsn *> items;
    for (VobjSection *section : m_layout.outputSectionsByName()) {
        // Data that the start-up code copies from its flash image is RAM, which an image
        // file that a programmer writes to the chip must not hold.
        // Zeroed data is cleared by the start-up code too.
        if (m_context.outputModule->isCopiedFromImage(section) || section->sectionKind() == VobjSectionKindZeroData)
            continue;
        for (VobjFragment *fragment : section->fragments)
            for (VobjInsn *item : fragment->items)
                if (item->objectClass() != VobjClass::SpaceInsn && item->size() > 0)
                    items.push_back(item);
    }
    std::stable_sort(items.begin(), items.end(), [](const VobjInsn *a, const VobjInsn *b) {
        return uint32_t(a->address) < uint32_t(b->address);
    });
    for (VobjInsn *item : items) {
        buffer.setAddress(uint32_t(item->address));
        const int32_t n = item->size();
        for (int32_t i = 0; i < n; ++i)
            buffer.putByte(item->byteAt(i));
    }
    uint32_t start = 0;
    if (m_marking.entrySymbol())
        start = uint32_t(m_marking.entrySymbol()->evaluate().value);
    buffer.finish(start);
}
