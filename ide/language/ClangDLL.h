// The in-process binding: libclang loaded with dlopen by path and called through entry points
// looked up by name. The index server runs the same class on its side of the channel.
#pragma once

#include "ide/language/ClangInterface.h"

#include <memory>

class ClangDLL : public ClangInterface {
public:
    // Throws HException "Failed to load libclang.so %s" when the library cannot be loaded or
    // lacks an entry point (named in the message); only clang_createIndex may be missing.
    explicit ClangDLL(const QString &libraryPath);
    ~ClangDLL() override;

    bool isBusy() override { return false; }
    uint32_t parseTranslationUnit(uint32_t unit, const ClangUnsavedFile *unsavedFiles, int unsavedCount,
                                  const QStringList &arguments, bool detailedPreprocessing,
                                  bool skipFunctionBodies) override;
    int collectDiagnostics(uint32_t unit) override;
    const DiagnosticRecord *nextDiagnostic() override;
    void disposeTranslationUnit(uint32_t unit) override;
    ClangCursor cursorAt(uint32_t unit, const QString &fileName, int line, int column) override;
    QString cursorLocation(const ClangCursor &cursor, int &line, int &column) override;
    void startCodeCompletion(uint32_t unit, const QString &fileName, int line, int column,
                             const ClangUnsavedFile *unsavedFiles, int unsavedCount, const QString &prefix,
                             bool acceptAllWhenPrefixEmpty, bool includeMacros) override;
    bool completionPending() override { return false; }
    bool hasCompletions() override;
    bool nextCompletion(QString &typedText, QString &insertText, QStringList &chunks, int &currentParameter,
                        int &cursorKind) override;
    int findFunctionDefinition(uint32_t unit, ClangCursor &cursor) override;
    void collectReferences(uint32_t unit, const QString &usr) override;
    void collectInclusions(uint32_t unit) override;
    const LocationRecord *nextLocation() override;
    void collectDeclarations(uint32_t unit, bool definitionsOnly) override;
    const DeclarationRecord *nextDeclaration() override;
    void collectSkippedRanges(uint32_t unit, const QString &fileName) override;
    bool nextSkippedRange(int &firstLine, int &lastLine) override;
    QString cursorDescription(uint32_t unit, const ClangCursor &cursor) override;
    ClangCursor cursorReferenced(const ClangCursor &cursor) override;
    QString cursorUSR(const ClangCursor &cursor) override;
    QString cursorSpelling(const ClangCursor &cursor) override;
    int isNullCursor(const ClangCursor &cursor) override;
    int equalCursors(const ClangCursor &a, const ClangCursor &b) override;
    ClangCursor cursorDefinition(const ClangCursor &cursor) override;
    int isCursorDefinition(const ClangCursor &cursor) override;

    // The completion filter: a prefix of at most 1023 UTF-8 bytes, cut at a character boundary.
    void setCompletionFilter(const QString &prefix, bool acceptAllWhenPrefixEmpty, bool includeMacros);

    // Whether libclang's index exists (clang_createIndex was found and answered); disposing it
    // makes every later parse fail.
    bool hasIndex() const;
    void disposeIndex();

    // Units and cursors issued and not yet disposed: what a caller still holds.
    size_t liveUnitCount() const;
    size_t liveCursorCount() const;

    struct Private;

private:
    std::unique_ptr<Private> d;
};
