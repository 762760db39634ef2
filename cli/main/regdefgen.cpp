// regdefgen: writes the C register header of a device from its memory map. The header
// itself is made by the project layer's RegisterHeaderWriter; this is the command line.
#include "cli/utils/UsageText.h"
#include "core/ApplicationPaths.h"
#include "core/ArgParse.h"
#include "core/FileOperations.h"
#include "core/OutputFile.h"
#include "core/ToolDiagnostics.h"
#include "project/memory/MemoryMap.h"
#include "project/memory/RegisterHeader.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class MyArgParse : public ArgParse {
public:
    explicit MyArgParse(RegisterHeaderOptions &options)
    {
        const int next = ArgParseOption::NextWord;
        const int flag = ArgParseOption::Switch;
        auto text = [](QString *target) {
            return [target](const char *, const char *value) { *target = QString::fromLocal8Bit(value); };
        };
        addOption("-regbaseoffs", flag, &options.registerOffsets);
        addOption("-nobitfields", flag, &options.noBitFields);
        addOption("-noprependreg", flag, &options.noPrependRegister);
        addOption("-fixdefs", flag, &options.fixDefinitions);
        addOption("-prependreggroup", flag, &options.prependRegisterGroup);
        addOption("-singlebitfieldnames", flag, &options.singleBitFieldNames);
        addOption("-defprefixstring", next, text(&options.prefix));
        addOption("-regstring", next, text(&options.registerSuffix));
        addOption("-regoffsetstring", next, text(&options.offsetSuffix));
        addOption("-regbasestring", next, text(&options.baseSuffix));
        addOption("-excludebitfield", next, [&options](const char *, const char *value) {
            options.excludeBitField = QRegularExpression(QString::fromLocal8Bit(value));
        });
        addOption("-excludebitfield2", next, [&options](const char *, const char *value) {
            options.excludeBitFieldsOf.append(QString::fromLocal8Bit(value));
        });
        addOption("-bitband", next, [&options](const char *, const char *value) {
            options.bitBand = true;
            options.bitBandBase = std::uint32_t(std::strtoul(value, nullptr, 0));
        });
    }

    void plainArgument(const char *word) override { positional.emplace_back(word); }

    std::vector<std::string> positional;
};

void printRegdefgenUsage()
{
    printUsage("regdefgen",
               {"\n", "Usage: regdefgen <inputfile> <outputfile> [<targetname>] [<macros>] [option]\n", "\n",
                "  <inputfile>              memory map file name\n",
                "  <outputfile>             header file name\n",
                "  <targetname>             name of target\n",
                "  <macros>                 macro definitions\n",
                "  -bitband                 peripheral base\n",
                "  -defprefixstring         definition prefix\n",
                "  -excludebitfield         exclude bitfield matching regular expression\n",
                "  -excludebitfield2        exclude bitfield register\n",
                "  -fixdefs                 fix any register or bitfield definitions that are not valid C\n",
                "  -nobitfields             no bitfields\n",
                "  -noprependreg            do not prepend register name to bitfields\n",
                "  -singlebitfieldnames     single bitfield names are bit numbers not masks\n",
                "  -prependreggroup         prepend register group name to registers\n",
                "  -regbaseoffs             include register offsets\n",
                "  -regbasestring           register base suffix\n",
                "  -regoffsetstring         register offset suffix\n",
                "  -regstring               register suffix\n"});
}

// Loader messages are the caller's to report, as "load error ... at ...".
class MyMemoryMap : public MemoryMap {
public:
    void reportError(const QString &message) override { m_message = message; }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    MacroSystem macros;
    setMacroSystem(&macros);
    setApplicationPaths(QFile::encodeName(moduleFilePath()).constData(), 1);
    ToolDiagnostics diagnostics(argc > 0 && argv[0] ? argv[0] : "regdefgen");
    if (argc <= 1) {
        printRegdefgenUsage();
        return 0;
    }
    RegisterHeaderOptions options;
    MyArgParse parser(options);
    parser.parse(argc - 1, argv + 1, 1);
    if (diagnostics.errorCount() != 0)
        return 1;
    if (parser.positional.size() < 2) {
        parser.error() << "input and output files required." << '\n';
        return 1;
    }
    // The user's global macros may name where memory maps live.
    EnvironmentSettings settings;
    settings.defineSettings();
    defineSystemMacros(installationDirectory());

    const QString input = QString::fromLocal8Bit(parser.positional[0].c_str());
    const QString output = QString::fromLocal8Bit(parser.positional[1].c_str());
    const QString definitions = parser.positional.size() == 4 ? QString::fromLocal8Bit(parser.positional[3].c_str())
                                                              : QString();
    // The header replaces its file whole: named like the map, it would destroy the map.
    const std::string outputName = QFile::encodeName(output).toStdString();
    const std::string clash = inputOverwrittenBy(outputName, {QFile::encodeName(input).toStdString()});
    if (!clash.empty()) {
        parser.error() << "output file " << outputName << " would overwrite input file " << clash << '\n';
        return 1;
    }
    MyMemoryMap map;
    if (!map.load(input, definitions, true)) {
        const QByteArray message = map.message().isEmpty() ? QByteArray(map.errorText()) : map.message().toLocal8Bit();
        // The reader counts lines from 0; a message names them as an editor does, from 1.
        std::fprintf(stderr, "load error %s at %d in %s\n", message.constData(), map.errorLine() + 1,
                     QFile::encodeName(input).constData());
        return 1;
    }
    QString targetName;
    if (parser.positional.size() >= 3)
        targetName = QString::fromLocal8Bit(parser.positional[2].c_str());
    RegisterHeaderWriter writer(options);
    const QByteArray header = writer.header(map.root(), output, parser.positional.size() >= 3 ? &targetName : nullptr);
    // The header replaces the old one only when it was written whole.
    if (writeOutputFile(outputName, header.constData(), std::size_t(header.size())) != 0) {
        std::fprintf(stderr, "regdefgen can't create %s\n", outputName.c_str());
        return 1;
    }
    setMacroSystem(nullptr);
    return 0;
}
