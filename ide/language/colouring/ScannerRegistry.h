// The languages the editor colours and checks: each registered scanner and syntax checker with
// its menu title and file extensions, the lookup by file name, and the scanners made by short
// language name for code samples in documentation.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

#include "ide/language/colouring/ScannerEnvironment.h"

class CodeEditParser;
class CodeSyntaxChecker;

class ScannerRegistry {
public:
    ScannerRegistry();
    ~ScannerRegistry();
    ScannerRegistry(const ScannerRegistry &) = delete;
    ScannerRegistry &operator=(const ScannerRegistry &) = delete;

    // The IDE's registry, which the main window fills while it is built and every editor reads;
    // scanners reach it from deep inside a colouring pass, so it is the run's one.
    static ScannerRegistry &global();

    // Takes the scanner; extensions are stored lower-cased.
    void registerFileTypeHandler(const QStringList &extensions, const QString &title,
                                 std::unique_ptr<CodeEditParser> parser);
    // The same for syntax checkers. A later registration takes over the extensions and title;
    // the earlier checker (or scanner) stays owned by the registry.
    void registerSyntaxChecker(const QStringList &extensions, const QString &title,
                               std::unique_ptr<CodeSyntaxChecker> checker);
    // Registers one scanner per language of the table, and the XML syntax checker; the SVF and
    // STAPL scanners only for the embedded flavour's main window.
    void registerStandardScanners(bool embeddedFlavour);
    // The SVF and STAPL scanners the embedded flavour adds to the standard ones.
    void registerEmbeddedScanners();

    // The scanner for the text after the file name's last '.', lower-cased; null when none.
    CodeEditParser *parserForFileName(const QString &fileName) const;
    CodeEditParser *parserForTitle(const QString &title) const;
    // Registered titles in ascending order, as the "Syntax &Highlighting" menu lists them.
    QStringList titles() const;
    // Every scanner registered, replaced ones included.
    std::size_t parserCount() const { return parsers_.size(); }

    CodeSyntaxChecker *syntaxCheckerForFileName(const QString &fileName) const;
    CodeSyntaxChecker *syntaxCheckerForTitle(const QString &title) const;
    std::size_t syntaxCheckerCount() const { return checkers_.size(); }

    // What the registered scanners ask of their surroundings.
    ScannerSurroundings &surroundings() { return surroundings_; }

private:
    ScannerSurroundings surroundings_;
    std::vector<std::unique_ptr<CodeEditParser>> parsers_;
    std::map<QString, CodeEditParser *> byExtension_;
    std::map<QString, CodeEditParser *> byTitle_;
    std::vector<std::unique_ptr<CodeSyntaxChecker>> checkers_;
    std::map<QString, CodeSyntaxChecker *> checkersByExtension_;
    std::map<QString, CodeSyntaxChecker *> checkersByTitle_;
};

// A new scanner for a short language name ("c", "xml", "asm", "js", ...), owned by the caller;
// null for a name without one. The comparison is exact.
std::unique_ptr<CodeEditParser> createParser(const QString &language);
