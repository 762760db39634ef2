// tagcopy: runs an XML file through the preprocessor (conditionals, includes, macros) and
// writes the processed document, so builds can make description files from templates.
#include "cli/utils/FileUtilities.h"

#include "cli/utils/UtilityFailure.h"
#include "core/ApplicationPaths.h"
#include "core/OutputFile.h"
#include "properties/MacroSystem.h"
#include "properties/XMLPP2.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace {

// A preprocessor error ends the run: a half-processed document must not be written.
class MyXMLPP2 : public XMLPP2 {
public:
    void reportError(const QString &message) override
    {
        failWith("%s\n", message.toLocal8Bit().constData());
    }
};

} // namespace

int tagcopyMain(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "%s: <infile> <outfile> [macro1=value;macro2=value;..]\n",
                     argc > 0 && argv[0] ? argv[0] : "tagcopy");
        return 1;
    }
    MacroSystem macros;
    setMacroSystem(&macros);
    struct RegistryReset {
        ~RegistryReset() { setMacroSystem(nullptr); }
    } reset;
    setApplicationPaths(QFile::encodeName(moduleFilePath()).constData(), 1);
    macros.addSystemPathMacro(QStringLiteral("KestDir"), installationDirectory(),
                              QStringLiteral("The install directory of the product."));
    // The output replaces its file whole: named like the input, it would destroy the template.
    const std::string clash = inputOverwrittenBy(argv[2], {argv[1]});
    if (!clash.empty()) {
        std::fprintf(stderr, "%s: error: output file %s would overwrite input file %s\n", argv[0], argv[2], clash.c_str());
        return 1;
    }
    try {
        MyXMLPP2 document;
        const QString definitions = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
        if (!document.readPreprocessed(QString::fromLocal8Bit(argv[1]), definitions, true)) {
            std::fprintf(stderr, "load error %s at %d\n", document.errorText(), document.errorLine() + 1);
            return 1;
        }
        // The type line is taken from the arguments only when there are exactly four of them.
        if (argc == 5)
            document.setDoctype(argv[4]);
        if (!document.write(argv[2], 2, 0)) {
            std::fprintf(stderr, "%s\n", document.errorText());
            return 1;
        }
        return 0;
    } catch (const UtilityFailure &) {
        return 1;
    }
}
