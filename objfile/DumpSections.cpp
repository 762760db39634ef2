// Lays out the listing's fixed columns (address, up to eight bytes, text) and reads the
// source files whose lines the listing quotes.
#include "objfile/DumpSections.h"

#include "core/NarrowText.h"

#include <cstdio>

namespace {

const char *kindWord(uint32_t kind)
{
    switch (kind) {
    case VobjSectionKindCode: return "CODE ";
    case VobjSectionKindData: return "DATA ";
    case VobjSectionKindZeroData: return "BSS ";
    case VobjSectionKindConst: return "CONST ";
    case VobjSectionKindEeprom: return "EEPROM ";
    default: return "";
    }
}

std::string hexText(const char *format, uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

void DumpSections::listModule(VobjModule *module, SourceLine *sourceLines)
{
    for (VobjSection *section : module->sections)
        listSection(section, sourceLines);
}

void DumpSections::listSection(VobjSection *section, SourceLine *sourceLines)
{
    emitLine(std::string(), -1, 0);
    // Zero-initialised data has no bytes to load; every other section is loaded.
    const bool loaded = section->sectionKind() != VobjSectionKindZeroData;
    emitLine(std::string(kindWord(section->sectionKind())) + "SECTION " + vobjNameText(section->storedName())
            + " [LOAD=" + (loaded ? "YES" : "NO") + "]",
        -1, 0);
    const bool isCode = section->sectionKind() == VobjSectionKindCode;
    for (VobjFragment *fragment : section->fragments) {
        emitLine(std::string(), -1, 0);
        for (VobjInsn *item : fragment->items)
            listItem(isCode, item, sourceLines, allBytes);
    }
}

void DumpSections::listItem(bool isCode, VobjInsn *item, SourceLine *sourceLines, bool allBytes)
{
    auto *locus = sourceLines ? vobjCast<VobjLocus>(item) : nullptr;
    const bool isSource = locus != nullptr;
    std::string text;
    if (isSource) {
        if (showLineNumbers) {
            char number[16];
            std::snprintf(number, sizeof number, "%4d: ", int(locus->line));
            text = number;
        }
        text += sourceLines->lookup(locus->file ? locus->file->fileName : nullptr, locus->line);
    } else {
        text = item->text();
    }
    if (isSource != m_previousWasSource)
        emitLine(std::string(), -1, 0);
    m_previousWasSource = isSource;

    const int32_t size = item->size();
    m_line.clear();
    if (!isSource) {
        const int n = size < 8 ? (size > 0 ? size : 0) : 8;
        if (item->address == -1) {
            m_line.append(22, ' ');
        } else {
            m_line.append(10, ' ');
            if (showAddresses)
                m_line += hexText("%05x  ", uint32_t(item->address) & 0xFFFFF);
            else
                m_line += "\xA0\t";
            for (int i = 0; i < n; ++i)
                m_line += hexText("%02x", item->byteAt(i));
            for (int i = n; i < 8; ++i)
                m_line += "  ";
        }
    }
    m_line += "  ";
    m_line += expandTabs(text);
    emitLine(m_line, isCode ? item->address : -1, isCode ? size : 0);

    if (allBytes && isCode && !isSource && size > 8) {
        const char *format = addressSize == 2 ? "%04x  " : addressSize == 3 ? "%06x  " : "%08x  ";
        const uint32_t mask = addressSize == 2 ? 0xFFFF : addressSize == 3 ? 0xFFFFFF : 0xFFFFFFFF;
        for (int32_t offset = 8; offset < size; offset += 8) {
            std::string row = hexText(format, (uint32_t(item->address) + uint32_t(offset)) & mask);
            for (int32_t i = offset; i < size && i < offset + 8; ++i)
                row += hexText("%02x", item->byteAt(i));
            emitLine(row, -1, 0);
        }
    }
}

const std::vector<std::string> *SourceLine::lines(VobjName file)
{
    auto found = m_cache.find(file);
    if (found != m_cache.end())
        return found->second.get();
    const std::string name = vobjNameText(file);
    std::FILE *in = name.empty() ? nullptr : std::fopen(name.c_str(), "r");
    for (size_t i = 0; !in && !name.empty() && i < directories.size(); ++i)
        in = std::fopen((directories[i] + "/" + name).c_str(), "r");
    if (!in && !name.empty()) {
        const std::string other = locateFile(name);
        if (!other.empty())
            in = std::fopen(other.c_str(), "r");
    }
    std::unique_ptr<std::vector<std::string>> result;
    if (in) {
        result = std::make_unique<std::vector<std::string>>();
        std::string current;
        char chunk[1024];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
            for (size_t i = 0; i < n; ++i) {
                if (chunk[i] == '\n') {
                    result->push_back(std::move(current));
                    current.clear();
                } else {
                    current += chunk[i];
                }
            }
        }
        result->push_back(std::move(current));
        std::fclose(in);
    }
    return (m_cache[file] = std::move(result)).get();
}

std::string SourceLine::lookup(VobjName file, int line)
{
    const std::vector<std::string> *text = lines(file);
    if (text && line >= 1 && size_t(line) <= text->size())
        return (*text)[size_t(line) - 1];
    return "File " + vobjNameText(file) + " line " + std::to_string(line);
}

std::string SourceLine::locateFile(const std::string &)
{
    return std::string();
}
