// Fuzz target of the documentation generator: the input is markup (UTF-8) run as a document
// with an outline, or as a declaration's comment. Files named by \copyin and \present are
// looked up in an empty directory, so the run never reads the machine's files. Checked: the
// outline never grows past its ten levels, and a run leaves no block open.
#include "FuzzInput.h"
#include "ide/help/docgen/DocGen.h"
#include "ide/help/docgen/DocGenOutline.h"
#include "ide/help/docgen/DocGenServices.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"

#include <QDir>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

int depthOf(const DocGenOutlineListViewItem &item)
{
    int deepest = 0;
    for (const auto &child : item.children())
        deepest = std::max(deepest, depthOf(*child));
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString emptyDirectory = [] {
        const QString path = QDir::tempPath() + "/tarvex-docgen-fuzz-empty";
        QDir().mkpath(path);
        setDocGenDiagnosticSink([](const QString &) {});
        return path;
    }();
    // Bit 0: a declaration's comment; bit 1: through documentItem; bit 2: no outline view.
    const unsigned options = takeOptionByte(data, size);
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (text.contains(QLatin1String("copyin")) || text.contains(QLatin1String("present")))
        text.replace(QLatin1Char('/'), QLatin1Char('_'));

    DocGenOutlineView view;
    DocGen generator;
    generator.setBaseDirectory(emptyDirectory);
    if (!(options & 4))
        generator.setOutlineView(&view);
    if (options & 1) {
        SourceBrowserVariable declaration;
        declaration.name = QStringLiteral("item");
        declaration.comment = text;
        if (options & 2)
            generator.documentItem(&declaration);
        else
            generator.generateHtml(text, &declaration);
    } else {
        generator.generateHtml(text, nullptr);
    }
    if (generator.block() != DocGen::BlockNone)
        std::abort();
    for (const auto &item : view.topLevelItems())
        if (depthOf(*item) > DocGen::kOutlineLevels)
            std::abort();
    return 0;
}
