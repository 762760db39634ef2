// hex's command line and the image writing: sections in address order, each item's bytes
// at its address through the format's writer, space items padded only when asked.
#include "toolchain/utils/Hex.h"

#include "core/ArgParse.h"
#include "core/Banner.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"
#include "objfile/CodeBuffer.h"
#include "objfile/VobjModule.h"
#include "toolchain/utils/ObjectUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <list>

namespace {

class HexArgParse : public ArgParse {
public:
    HexArgParse()
    {
        addOption("-F", ArgParseOption::Joined, [this](const char *, const char *value) {
            ++formats;
            options.format = value;
        });
        addOption("-o", ArgParseOption::NextWord, [this](const char *, const char *value) {
            ++outputs;
            options.prefix = value;
        });
        addOption("-P", ArgParseOption::Joined, [this](const char *, const char *value) {
            options.pad = true;
            options.padValue = uint8_t(std::strtoul(value, nullptr, 0));
        });
        addOption("-T", ArgParseOption::Joined,
                  [this](const char *, const char *value) { options.sections.insert(value); });
        addOption("-V", ArgParseOption::Switch, [](const char *, const char *) {
            printBanner("File Extractor");
            std::fputs("\n", stderr);
            writeBuildLine(stderr);
        });
    }

    void plainArgument(const char *word) override
    {
        ++inputs;
        input = word;
    }

    HexImageOptions options;
    std::string input;
    int formats = 0;
    int outputs = 0;
    int inputs = 0;
};

bool isFormat(const std::string &format)
{
    return format == "srec" || format == "hex" || format == "txt" || format == "lst" || format == "bin";
}

bool selected(VobjModule *module, VobjSection *section, const HexImageOptions &options)
{
    if (!options.sections.empty())
        return options.sections.count(vobjNameText(section->name())) > 0;
    // Initialised data lives in the image that the start-up code copies to RAM; the image
    // file holds that copy and no RAM records, as the linker's own image does.
    return (section->flags & SectionAttributeLoad) != 0 && !module->isCopiedFromImage(section);
}

// Ascending start address; a section is put before the first one that starts at the same
// address or higher, so equal starts come out in reverse module order. A section without
// placed contents goes to the front and counts as address 0 for the ones that follow.
std::list<VobjSection *> sectionsByAddress(VobjModule *module)
{
    std::list<VobjSection *> ordered;
    for (VobjSection *section : module->sections) {
        section->computeAddressRange();
        if (section->low < 0) {
            ordered.push_front(section);
            continue;
        }
        auto place = ordered.begin();
        while (place != ordered.end() && std::max<int32_t>((*place)->low, 0) < section->low)
            ++place;
        ordered.insert(place, section);
    }
    return ordered;
}

bool finishWriter(CodeBuffer &writer, const std::string &fileName, ToolDiagnostics &diagnostics)
{
    writer.finish(0);
    if (writer.ok())
        return true;
    diagnostics.fatal() << "can't write " << fileName << ": " << writer.errorString().toStdString() << std::endl;
    return false;
}

} // namespace

bool writeImages(VobjModule *module, const HexImageOptions &options, ToolDiagnostics &diagnostics)
{
    if (!isFormat(options.format)) {
        diagnostics.fatal() << "output format " << options.format << " not recognised" << std::endl;
        return false;
    }
    const std::string mainName = options.prefix + "." + options.format;
    const std::string eepromName = options.prefix + ".eep";
    const QString format = QString::fromStdString(options.format);
    std::unique_ptr<CodeBuffer> mainWriter = createCodeBuffer(format, QString::fromStdString(mainName));
    std::unique_ptr<CodeBuffer> eepromWriter = createCodeBuffer(format, QString::fromStdString(eepromName));

    for (VobjSection *section : sectionsByAddress(module)) {
        if (!selected(module, section, options))
            continue;
        CodeBuffer &writer = section->sectionKind() == VobjSectionKindEeprom ? *eepromWriter : *mainWriter;
        bool unplaced = false;
        for (VobjFragment *fragment : section->fragments) {
            for (VobjInsn *item : fragment->items) {
                // An item without an address (an unlinked object file) has nowhere to go:
                // writing it at address -1 would make a 4 GiB image.
                if (item->address < 0) {
                    unplaced = unplaced || item->size() > 0;
                    continue;
                }
                writer.setAddress(uint32_t(item->address));
                const int32_t size = item->size();
                if (!vobjCast<VobjSpaceInsn>(item)) {
                    for (int32_t i = 0; i < size; ++i)
                        writer.putByte(item->byteAt(i));
                } else if (options.pad) {
                    for (int32_t i = 0; i < size; ++i)
                        writer.putByte(options.padValue);
                }
            }
        }
        if (unplaced)
            diagnostics.warning() << "section " << vobjNameText(section->name())
                                  << " has items without an address; they are not written" << std::endl;
    }
    const bool mainOk = finishWriter(*mainWriter, mainName, diagnostics);
    mainWriter.reset();
    const bool eepromOk = finishWriter(*eepromWriter, eepromName, diagnostics);
    return mainOk && eepromOk;
}

int hexMain(int argc, char **argv)
{
    ToolDiagnostics diagnostics(argc > 0 ? argv[0] : "hex");
    if (argc <= 1) {
        printBanner("File Extractor");
        std::fputs("\nUsage: hex [options]... file\n\n"
                   "-Ffmt       select output format 'fmt' [srec, hex, txt, lst, bin]\n"
                   "-o file     write output with 'file' as a prefix\n"
                   "-Pval       pad space instructions with 'val'\n"
                   "-Tsec       include section 'sec' in output\n"
                   "-V          display tool version information\n",
                   stderr);
        return 0;
    }
    HexArgParse parser;
    parser.parse(argc - 1, argv + 1, 1);
    if (parser.formats > 1)
        diagnostics.error() << "more than one file format requested" << std::endl;
    if (parser.inputs > 1)
        diagnostics.error() << "more than one input file supplied" << std::endl;
    if (parser.outputs > 1)
        diagnostics.error() << "more than one output file supplied" << std::endl;
    HexImageOptions &options = parser.options;
    if (parser.outputs == 0)
        options.prefix = parser.input;
    if (parser.inputs == 0 || diagnostics.errorCount() > 0)
        return diagnostics.errorCount() > 0 ? 1 : 0;

    try {
        ModuleHandle module = readObjectFile(parser.input, false);
        if (!writeImages(module.get(), options, diagnostics))
            return 1;
    } catch (const HException &e) {
        diagnostics.fatal() << e.message() << std::endl;
        return 1;
    } catch (...) {
        diagnostics.fatal() << "unknown exception" << std::endl;
        return 1;
    }
    return 0;
}
