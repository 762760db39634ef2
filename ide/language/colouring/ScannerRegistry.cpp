#include "ide/language/colouring/ScannerRegistry.h"

#include "ide/language/colouring/CodeEditAssemblyParser.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/CodeEditStandardParser.h"

ScannerRegistry::ScannerRegistry() = default;
ScannerRegistry::~ScannerRegistry() = default;

void ScannerRegistry::registerFileTypeHandler(const QStringList &extensions, const QString &title,
                                              std::unique_ptr<CodeEditParser> parser)
{
    CodeEditParser *p = parser.get();
    if (!p)
        return;
    parsers_.push_back(std::move(parser));
    for (const QString &e : extensions)
        byExtension_[e.toLower()] = p;
    byTitle_[title] = p;
}

void ScannerRegistry::registerStandardScanners(bool embeddedFlavour)
{
    registerFileTypeHandler({"java"}, "&Java", std::make_unique<CodeEditJavaParser>());
    registerFileTypeHandler({"js", "jse"}, "JavaScri&pt",
                            std::make_unique<CodeEditJavaScriptParser>());
    registerFileTypeHandler({"c", "cpp", "cxx", "cc", "h", "hpp", "hxx"}, "&C/C++",
                            std::make_unique<CodeEditCParser>());
    registerFileTypeHandler({"xc"}, "XC", std::make_unique<CodeEditXCParser>());
    registerFileTypeHandler({"s43", "asm", "s", "S", "inc"}, "&Assembly Language",
                            std::make_unique<CodeEditAssemblyParser>());
    registerFileTypeHandler({"bat"}, "&Batch File", std::make_unique<CodeEditBatchParser>());
    if (embeddedFlavour)
        registerFileTypeHandler({"stp", "stapl", "jam"}, "STAP&L",
                                std::make_unique<CodeEditSTAPLParser>());
}

CodeEditParser *ScannerRegistry::parserForFileName(const QString &fileName) const
{
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot < 0)
        return nullptr;
    const auto it = byExtension_.find(fileName.mid(dot + 1).toLower());
    return it == byExtension_.end() ? nullptr : it->second;
}

CodeEditParser *ScannerRegistry::parserForTitle(const QString &title) const
{
    const auto it = byTitle_.find(title);
    return it == byTitle_.end() ? nullptr : it->second;
}

QStringList ScannerRegistry::titles() const
{
    QStringList list;
    for (const auto &[title, parser] : byTitle_)
        list << title;
    return list;
}

std::unique_ptr<CodeEditParser> createParser(const QString &language)
{
    if (language == QLatin1String("c"))
        return std::make_unique<CodeEditCParser>();
    if (language == QLatin1String("asm"))
        return std::make_unique<CodeEditAssemblyParser>();
    if (language == QLatin1String("javascript") || language == QLatin1String("js"))
        return std::make_unique<CodeEditJavaScriptParser>();
    return nullptr;
}
