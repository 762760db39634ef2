// Column layout of the section dump: ten blanks, a five-digit address, up to eight bytes in
// hex padded to a fixed width, then the item's text with its tabs expanded.
#include "toolchain/utils/SectionListing.h"

#include "core/NarrowText.h"
#include "toolchain/utils/ObjectUtilities.h"

#include <cstdio>
#include <fstream>

const std::vector<std::string> *SourceLines::lines(VobjFilename *file)
{
    auto found = m_cache.find(file->fileName);
    if (found != m_cache.end())
        return found->second.get();
    const std::string name = vobjNameText(file->fileName);
    std::ifstream in(name, std::ios::binary);
    for (size_t i = 0; !in.is_open() && i < m_searchPath.size(); ++i)
        in.open(m_searchPath[i] + "/" + name, std::ios::binary);
    std::unique_ptr<std::vector<std::string>> result;
    if (in.is_open()) {
        result = std::make_unique<std::vector<std::string>>();
        std::string line;
        // Text after the last line feed is a line of its own, even when empty.
        while (std::getline(in, line))
            result->push_back(line);
        in.clear();
        in.seekg(-1, std::ios::end);
        char last = 0;
        if (in.get(last) && last == '\n')
            result->emplace_back();
        if (result->empty())
            result->emplace_back();
    }
    return (m_cache[file->fileName] = std::move(result)).get();
}

std::string SourceLines::lookup(VobjFilename *file, int32_t line)
{
    const std::vector<std::string> *text = file ? lines(file) : nullptr;
    if (text && line >= 1 && size_t(line) <= text->size())
        return (*text)[size_t(line - 1)];
    return "File " + (file ? vobjNameText(file->fileName) : std::string()) + " line " + std::to_string(line);
}

void SectionListing::listModule(VobjModule *module, SourceLines *sourceLines)
{
    for (VobjSection *section : module->sections)
        listSection(section, sourceLines);
}

void SectionListing::listSection(VobjSection *section, SourceLines *sourceLines)
{
    emitLine("", -1, 0);
    static const char *const kinds[] = {"", "CODE ", "DATA ", "BSS ", "CONST ", "", "EEPROM "};
    const uint32_t kind = section->sectionKind();
    std::string header = kind < 7 ? kinds[kind] : "";
    header += "SECTION " + vobjNameText(section->name()) + " [LOAD=";
    header += (section->flags & SectionAttributeLoad) ? "YES]" : "NO]";
    emitLine(header, -1, 0);
    for (VobjFragment *fragment : section->fragments) {
        emitLine("", -1, 0);
        for (VobjInsn *item : fragment->items)
            listItem(kind == VobjSectionKindCode, item, sourceLines);
    }
}

void SectionListing::listItem(bool isCode, VobjInsn *item, SourceLines *sourceLines)
{
    VobjLocus *locus = vobjCast<VobjLocus>(item);
    const bool isSource = sourceLines && locus;
    if (isSource != m_previousWasSource)
        emitLine("", -1, 0);
    m_previousWasSource = isSource;
    if (isSource) {
        emitLine(sourceLines->lookup(locus->file, locus->line), -1, 0);
        return;
    }

    const int32_t size = item->size();
    const int32_t shown = std::min<int32_t>(std::max<int32_t>(size, 0), 8);
    std::string line;
    char cell[16];
    if (item->address < 0) {
        line.assign(22, ' ');
    } else {
        line.assign(10, ' ');
        std::snprintf(cell, sizeof cell, "%05x  ", unsigned(item->address) & 0xFFFFF);
        line += cell;
        for (int32_t i = 0; i < shown; ++i) {
            std::snprintf(cell, sizeof cell, "%02x", item->byteAt(i));
            line += cell;
        }
        line.append(size_t(2 * (8 - shown)), ' ');
    }
    line += "  ";
    line += expandTabs(item->text());
    emitLine(line, isCode ? item->address : -1, isCode ? size : 0);

    if (allBytes && isCode && size > 8 && item->address >= 0) {
        for (int32_t row = 8; row < size; row += 8) {
            std::snprintf(cell, sizeof cell, "%04x  ", unsigned(item->address + row) & 0xFFFF);
            std::string more = cell;
            for (int32_t i = row; i < size && i < row + 8; ++i) {
                std::snprintf(cell, sizeof cell, "%02x", item->byteAt(i));
                more += cell;
            }
            emitLine(more, -1, 0);
        }
    }
}
