// The disassembly window's lines: which range is shown, source lines and labels interleaved
// with the instructions, and the mapping between line numbers and addresses. Ranges once
// built are kept, so scrolling back costs no target access.
#include "debugger/DisassemblyBlock.h"

#include <algorithm>
#include <cstring>

void SymbolicDebuggerInterface::clearDisassemblyCache()
{
    m_blocks.clear();
}

SymbolicDebuggerInterface::DisassemblyBlock *SymbolicDebuggerInterface::findBlock(unsigned start, unsigned end)
{
    for (const auto &block : m_blocks) {
        if (block->start == start && block->end == end)
            return block.get();
    }
    return nullptr;
}

SymbolicDebuggerInterface::DisassemblyBlock *SymbolicDebuggerInterface::findBlockContaining(unsigned address)
{
    for (const auto &block : m_blocks) {
        if (block->start <= address && address <= block->end)
            return block.get();
    }
    return nullptr;
}

void SymbolicDebuggerInterface::disassemblyLines(QStringList &lines)
{
    DisassemblyBlock *block = findBlock(m_rangeStart, m_rangeEnd);
    if (!block)
        block = buildBlock();
    if (block)
        lines = block->lines;
}

unsigned SymbolicDebuggerInterface::extendDisassemblyRange(bool upwards)
{
    if (upwards)
        return m_rangeStart = addressBefore(m_rangeStart, 256);
    return m_rangeEnd = addressAfter(m_rangeEnd, 256);
}

int SymbolicDebuggerInterface::lineOfAddress(unsigned address)
{
    DisassemblyBlock *block = findBlockContaining(address);
    if (!block) {
        // Centring only moves the range; the block for it is built here so the answer can
        // come from it.
        centerDisassemblyAt(address);
        block = findBlock(m_rangeStart, m_rangeEnd);
        if (!block)
            block = buildBlock();
        if (block && !(block->start <= address && address <= block->end))
            block = nullptr;
    }
    if (!block)
        return -1;
    const AddressMap::Entry *entry = block->lineTable.findAddress(address);
    return entry ? int(entry->value) : -1;
}

unsigned SymbolicDebuggerInterface::addressOfLine(int line)
{
    DisassemblyBlock *block = findBlock(m_rangeStart, m_rangeEnd);
    if (!block)
        return noAddress;
    const AddressMap::Entry *entry = block->lineTable.findValue(line);
    return entry ? entry->address : noAddress;
}

void SymbolicDebuggerInterface::centerDisassemblyAt(unsigned address)
{
    if (DisassemblyBlock *block = findBlockContaining(address)) {
        m_rangeStart = block->start;
        m_rangeEnd = block->end;
        return;
    }
    m_rangeStart = addressBefore(address, 200);
    m_rangeEnd = addressAfter(address, 200);
}

void SymbolicDebuggerInterface::setCodeBytes(unsigned address, unsigned length, const std::uint8_t *bytes)
{
    if (m_haveCodeBytes && m_codeStart <= address
        && std::uint64_t(m_codeStart) + m_codeBytes.size() >= std::uint64_t(address) + length)
        return;
    m_codeStart = address;
    m_codeBytes.assign(bytes, bytes + length);
    m_haveCodeBytes = true;
}

namespace {

QString sourceHeader(const FilePath &file, int line)
{
    QString header = QStringLiteral("--- ") + file.fileName() + QStringLiteral(" -- ") + QString::number(line)
        + QLatin1Char(' ') + QString(50, QLatin1Char('-'));
    header.truncate(60);
    return header;
}

} // namespace

SymbolicDebuggerInterface::DisassemblyBlock *SymbolicDebuggerInterface::buildBlock()
{
    const unsigned start = m_rangeStart;
    const unsigned end = m_rangeEnd;
    if (end <= start)
        return nullptr;
    const bool labels = showLabelsInDisassembly();
    const bool source = showSourceInDisassembly();

    auto enclosing = std::find_if(m_blocks.begin(), m_blocks.end(), [&](const auto &block) {
        return block->start <= start && block->end >= end;
    });
    if (enclosing != m_blocks.end())
        m_blocks.erase(enclosing);
    m_blocks.insert(m_blocks.begin(), std::make_unique<DisassemblyBlock>());
    DisassemblyBlock *block = m_blocks.front().get();
    block->start = start;
    block->end = end;

    if (!(m_haveCodeBytes && m_codeStart <= start && std::uint64_t(m_codeStart) + m_codeBytes.size() >= end)) {
        m_codeStart = start;
        m_codeBytes.assign(end - start, 0);
        try {
            readCodeBytes(start, end - start, m_codeBytes.data());
        } catch (...) {
            // Neither the half-made block nor bytes never read may answer the next request.
            m_haveCodeBytes = false;
            m_blocks.erase(m_blocks.begin());
            throw;
        }
        m_haveCodeBytes = true;
    }

    int nextLine = 1;
    FilePath lastFile;
    int g = 1;
    int sinceHeader = 0;
    auto addLine = [&](const QString &text) {
        block->lines.append(text);
        return nextLine++;
    };
    // 64-bit: with an end at the top of the address space, address + length would wrap to 0.
    for (std::uint64_t address = start; address < end;) {
        const unsigned here = unsigned(address);
        FilePath file;
        int line = 0;
        QString name;
        if (source && sourceLineAt(here, file, line)) {
            if (file.path().compare(lastFile.path(), Qt::CaseInsensitive) != 0) {
                lastFile = file;
                g = 1;
            }
            // Code that goes back to an earlier line (a loop's condition, a return) starts a
            // new run at that line: the header names it, not the line the last run reached.
            const bool back = line < g;
            if (back)
                g = line;
            if (g < line && line - g > 4)
                g = line - 4;
            if (back || g != line || sinceHeader > 10) {
                addLine(sourceHeader(file, g));
                sinceHeader = 0;
            }
            auto addSource = [&](int k) {
                const QString text = sourceLineText(file, k);
                if (!text.isEmpty())
                    addLine(text.simplified());
            };
            for (int k = g; k < line; ++k)
                addSource(k);
            addSource(line);
            g = line + 1;
        } else if (labels && symbolNameAt(here, name)) {
            addLine(QLatin1Char('<') + name + QLatin1Char('>'));
        }
        int length = 0;
        bool hasTarget = false;
        unsigned target = 0;
        QString text = QStringLiteral("    ") + disassembleInstruction(here, length, hasTarget, target);
        QString targetName;
        if (labels && hasTarget && symbolNameAt(target, targetName))
            text += QStringLiteral(" <") + targetName + QLatin1Char('>');
        // A disassembler that reports no progress would otherwise walk forever.
        if (length < 1)
            length = 1;
        block->lineTable.add(here, unsigned(length), addLine(text));
        ++sinceHeader;
        address += unsigned(length);
    }
    block->lineTable.sort();
    return block;
}
