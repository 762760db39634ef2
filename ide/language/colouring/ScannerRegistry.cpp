#include "ide/language/colouring/ScannerRegistry.h"

#include "ide/language/colouring/CodeEditAssemblyParser.h"
#include "ide/language/colouring/CodeEditDocGenParser.h"
#include "ide/language/colouring/CodeEditForthParser.h"
#include "ide/language/colouring/CodeEditMarkdownParser.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/CodeEditPellexParser.h"
#include "ide/language/colouring/CodeEditSVFParser.h"
#include "ide/language/colouring/CodeEditStandardParser.h"
#include "ide/language/colouring/CodeEditVHDLParser.h"
#include "ide/language/colouring/CodeEditXMLParser.h"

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
    registerFileTypeHandler({"xml", "xsl", "fo", "htm", "kxp", "kxs"}, "&XML and HTML",
                            std::make_unique<CodeEditXMLParser>());
    registerFileTypeHandler({"vhd", "vhdl", "bsd", "bsdl"}, "&VHDL",
                            std::make_unique<CodeEditVHDLParser>());
    registerFileTypeHandler({"c", "cpp", "cxx", "cc", "h", "hpp", "hxx"}, "&C/C++",
                            std::make_unique<CodeEditCParser>());
    registerFileTypeHandler({"xc"}, "XC", std::make_unique<CodeEditXCParser>());
    registerFileTypeHandler({"fth", "f", "fs"}, "&Forth", std::make_unique<CodeEditForthParser>());
    registerFileTypeHandler({"bas"}, "Pellex", std::make_unique<CodeEditPellexParser>());
    registerFileTypeHandler({"md"}, "Markdown", std::make_unique<CodeEditMarkdownParser>());
    registerFileTypeHandler({"s43", "asm", "s", "S", "inc"}, "&Assembly Language",
                            std::make_unique<CodeEditAssemblyParser>());
    registerFileTypeHandler({"bat"}, "&Batch File", std::make_unique<CodeEditBatchParser>());
    registerFileTypeHandler({"dg"}, "&DocGen", std::make_unique<CodeEditDocGenParser>());
    if (embeddedFlavour) {
        registerFileTypeHandler({"svf"}, "&SVF", std::make_unique<CodeEditSVFParser>());
        registerFileTypeHandler({"stp", "stapl", "jam"}, "STAP&L",
                                std::make_unique<CodeEditSTAPLParser>());
    }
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
    if (language == QLatin1String("basic") || language == QLatin1String("classic-basic"))
        return std::make_unique<CodeEditPellexParser>();
    if (language == QLatin1String("c"))
        return std::make_unique<CodeEditCParser>();
    if (language == QLatin1String("xml"))
        return std::make_unique<CodeEditXMLParser>();
    if (language == QLatin1String("asm"))
        return std::make_unique<CodeEditAssemblyParser>();
    if (language == QLatin1String("javascript") || language == QLatin1String("js"))
        return std::make_unique<CodeEditJavaScriptParser>();
    return nullptr;
}
