// The one interface through which the IDE reaches libclang: parsing C files into translation
// units and asking them for diagnostics, declarations, references, inclusions, skipped ranges,
// completions and cursor facts. In process (ClangDLL) or through the index server (ClangServer).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Five 32-bit words: the kind first, then words that only the implementation reads. A cursor is
// meaningful only while the unit it came from lives; all five words 0 is a null cursor.
struct ClangCursor {
    uint32_t words[5] = {0, 0, 0, 0, 0};

    bool operator==(const ClangCursor &) const = default;
};

// Laid out as libclang's unsaved-file record, so the binding hands an array straight on.
// The name is UTF-8; the contents are the editor's text as UTF-8 bytes.
struct ClangUnsavedFile {
    const char *Filename = nullptr;
    const char *Contents = nullptr;
    unsigned long Length = 0;
};

// Lines are 1-based; columns are 1-based character positions (UTF-16 units, as the editor
// counts them), not libclang's byte offsets.
struct DiagnosticRecord {
    QString fileName;
    int line = 0;
    int column = 0;
    QString message;
    int severity = 0;  // 0 ignored, 1 note, 2 warning, 3 error, 4 fatal

    bool operator==(const DiagnosticRecord &) const = default;
};

struct DeclarationRecord {
    QString usr;
    QString displayName;
    QString fileName;
    int line = 0;
    int column = 0;
    int isDefinition = 0;
    int kind = 0;

    bool operator==(const DeclarationRecord &) const = default;
};

struct LocationRecord {
    QString fileName;
    int line = 0;
    int column = 0;

    bool operator==(const LocationRecord &) const = default;
};

// libclang's parse option bits that the service uses.
enum ClangParseOption : uint32_t {
    ClangParseDetailedPreprocessing = 1,
    ClangParseCacheCompletionResults = 8,
    ClangParseSkipFunctionBodies = 64,
};

// The option word of a fresh parse: 8, 9, 72 or 73.
uint32_t clangParseOptions(bool detailedPreprocessing, bool skipFunctionBodies);

// Cursor kinds in libclang's numbering that the service's walks look at.
enum ClangCursorKindNumber : int {
    ClangKindClassDecl = 4,
    ClangKindFunctionDecl = 8,
    ClangKindVarDecl = 9,
    ClangKindTypedefDecl = 20,
    ClangKindCXXMethod = 21,
    ClangKindConstructor = 24,
    ClangKindDestructor = 25,
    ClangKindConversionFunction = 26,
    ClangKindFunctionTemplate = 30,
    ClangKindCallExpr = 103,
    ClangKindCompoundStmt = 202,
    ClangKindMacroDefinition = 501,
    ClangKindMacroExpansion = 502,
    ClangKindInclusionDirective = 503,
    ClangKindOverloadCandidate = 700,
};

bool isFunctionLikeCursorKind(int kind);

class ClangInterface {
public:
    ClangInterface() = default;
    ClangInterface(const ClangInterface &) = delete;
    ClangInterface &operator=(const ClangInterface &) = delete;
    virtual ~ClangInterface();

    // A request is outstanding; callers issue nothing while this holds.
    virtual bool isBusy() = 0;
    // Handle 0 parses afresh; a held handle is reparsed and comes back unchanged, or, when the
    // reparse fails, is disposed and replaced by a fresh parse. 0 on failure. The arguments are
    // the whole command line, the file to parse among them.
    virtual uint32_t parseTranslationUnit(uint32_t unit, const ClangUnsavedFile *unsavedFiles, int unsavedCount,
                                          const QStringList &arguments, bool detailedPreprocessing,
                                          bool skipFunctionBodies) = 0;
    virtual int collectDiagnostics(uint32_t unit) = 0;
    virtual const DiagnosticRecord *nextDiagnostic() = 0;
    virtual void disposeTranslationUnit(uint32_t unit) = 0;
    virtual ClangCursor cursorAt(uint32_t unit, const QString &fileName, int line, int column) = 0;
    // The file of the cursor's spelling location, empty when it has none.
    virtual QString cursorLocation(const ClangCursor &cursor, int &line, int &column) = 0;
    virtual void startCodeCompletion(uint32_t unit, const QString &fileName, int line, int column,
                                     const ClangUnsavedFile *unsavedFiles, int unsavedCount, const QString &prefix,
                                     bool acceptAllWhenPrefixEmpty, bool includeMacros) = 0;
    virtual bool completionPending() = 0;
    // Rewinds the result iteration; true when at least one result passed the filter.
    virtual bool hasCompletions() = 0;
    virtual bool nextCompletion(QString &typedText, QString &insertText, QStringList &chunks,
                                int &currentParameter, int &cursorKind) = 0;
    // Non-zero when the walk stopped early: at the definition, which replaces the cursor, or at
    // the first function body (cursor unchanged).
    virtual int findFunctionDefinition(uint32_t unit, ClangCursor &cursor) = 0;
    virtual void collectReferences(uint32_t unit, const QString &usr) = 0;
    virtual void collectInclusions(uint32_t unit) = 0;
    virtual const LocationRecord *nextLocation() = 0;
    virtual void collectDeclarations(uint32_t unit, bool definitionsOnly) = 0;
    virtual const DeclarationRecord *nextDeclaration() = 0;
    virtual void collectSkippedRanges(uint32_t unit, const QString &fileName) = 0;
    virtual bool nextSkippedRange(int &firstLine, int &lastLine) = 0;
    virtual QString cursorDescription(uint32_t unit, const ClangCursor &cursor) = 0;
    virtual int cursorKind(const ClangCursor &cursor);
    virtual ClangCursor cursorReferenced(const ClangCursor &cursor) = 0;
    virtual QString cursorUSR(const ClangCursor &cursor) = 0;
    virtual QString cursorSpelling(const ClangCursor &cursor) = 0;
    virtual int isNullCursor(const ClangCursor &cursor) = 0;
    virtual int equalCursors(const ClangCursor &a, const ClangCursor &b) = 0;
    virtual ClangCursor cursorDefinition(const ClangCursor &cursor) = 0;
    // Default: the kind lies in libclang's declaration range; implementations ask libclang.
    virtual int isCursorDefinition(const ClangCursor &cursor);

    // The translation unit of the completion request running over this service (one runs at a
    // time; the next request reparses it), 0 when none. It goes with the service.
    uint32_t completionUnit = 0;
};

// The application's one service, null while there is none (before a solution is loaded, after
// it is closed, with "-noclang" or when construction failed). The language host sets it at each
// solution load and close.
ClangInterface *clangService();
void setClangService(ClangInterface *service);

bool isClangSupported();

// The process-wide settings: server mode and the libclang path (empty: no service ever).
void setClangOptions(bool serverMode, const QString &libclangPath);
bool clangServerMode();
QString clangLibraryPath();

// The libclang library used when no LIBCLANG macro names another.
QString defaultClangLibraryPath();

// Applies the IDE's command-line words: "-noclang" leaves the settings untouched (no service),
// "-noindex" runs libclang in process, "-D LIBCLANG=<path>" (or "-DLIBCLANG=<path>") replaces
// the default library.
void applyClangCommandLine(const QStringList &arguments);

// A ClangServer in server mode, else a ClangDLL, on the stored path; null when clang is not to
// be used or the construction failed. The index program lies in the installation's bin/.
ClangInterface *createClangInterface();
