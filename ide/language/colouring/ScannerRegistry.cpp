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
#include "ide/language/colouring/CodeSyntaxChecker.h"
#include "ide/services/RunServices.h"

ScannerRegistry::ScannerRegistry() = default;
ScannerRegistry::~ScannerRegistry() = default;

// The run's scanners, which every colouring pass reaches from deep inside (the buffers, the
// printer, the documentation generator) with no editor at hand.
ScannerRegistry &ScannerRegistry::global()
{
    return RunServices::run().use<ScannerRegistry>();
}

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

void ScannerRegistry::registerSyntaxChecker(const QStringList &extensions, const QString &title,
                                            std::unique_ptr<CodeSyntaxChecker> checker)
{
    CodeSyntaxChecker *c = checker.get();
    if (!c)
        return;
    checkers_.push_back(std::move(checker));
    for (const QString &e : extensions)
        checkersByExtension_[e.toLower()] = c;
    checkersByTitle_[title] = c;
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
    registerSyntaxChecker({"xml", "xsl", "fo", "htm", "kxp", "kxs"}, "&XML",
                          std::make_unique<CodeSyntaxXMLChecker>());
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
    if (embeddedFlavour)
        registerEmbeddedScanners();
}

void ScannerRegistry::registerEmbeddedScanners()
{
    registerFileTypeHandler({"svf"}, "&SVF", std::make_unique<CodeEditSVFParser>());
    registerFileTypeHandler({"stp", "stapl", "jam"}, "STAP&L", std::make_unique<CodeEditSTAPLParser>());
}

namespace {

template<typename T>
T *findByExtension(const std::map<QString, T *> &map, const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot < 0)
        return nullptr;
    const auto it = map.find(fileName.mid(dot + 1).toLower());
    return it == map.end() ? nullptr : it->second;
}

template<typename T>
T *findByTitle(const std::map<QString, T *> &map, const QString &title)
{
    const auto it = map.find(title);
    return it == map.end() ? nullptr : it->second;
}

} // namespace

CodeEditParser *ScannerRegistry::parserForFileName(const QString &fileName) const
{
    return findByExtension(byExtension_, fileName);
}

CodeEditParser *ScannerRegistry::parserForTitle(const QString &title) const
{
    return findByTitle(byTitle_, title);
}

CodeSyntaxChecker *ScannerRegistry::syntaxCheckerForFileName(const QString &fileName) const
{
    return findByExtension(checkersByExtension_, fileName);
}

CodeSyntaxChecker *ScannerRegistry::syntaxCheckerForTitle(const QString &title) const
{
    return findByTitle(checkersByTitle_, title);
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
