// libclang through dlopen. libclang's own handles are 64-bit pointers and its cursors 32 bytes,
// while the interface (and the index channel) carry 32-bit handles and 20-byte cursors: the
// binding keeps a table of the units and cursors it issued, hands out their numbers, and refuses
// numbers it no longer holds, so a stale handle is an empty answer instead of a crash.
#include "ide/language/ClangDLL.h"

#include "core/HException.h"
#include "core/LibraryLoader.h"
#include "ide/language/TextColumns.h"

#include <clang-c/Index.h>

#include <QByteArray>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

static_assert(sizeof(ClangUnsavedFile) == sizeof(CXUnsavedFile));
static_assert(offsetof(ClangUnsavedFile, Contents) == offsetof(CXUnsavedFile, Contents));
static_assert(offsetof(ClangUnsavedFile, Length) == offsetof(CXUnsavedFile, Length));

// Every entry point the binding needs, looked up in this order; the first one missing is named
// in the failure. clang_createIndex alone may be absent (then nothing can be parsed).
#define TARVEX_LIBCLANG_ENTRY_POINTS(X)                                                                   \
    X(clang_createIndex) X(clang_disposeTranslationUnit) X(clang_disposeIndex)                          \
    X(clang_disposeCodeCompleteResults) X(clang_disposeString) X(clang_getCursor) X(clang_getCursorUSR) \
    X(clang_getCursorSpelling) X(clang_getCursorKind) X(clang_getCursorKindSpelling)                    \
    X(clang_getCursorDefinition) X(clang_getCursorReferenced) X(clang_getCursorLocation)                \
    X(clang_getCursorExtent) X(clang_getCursorDisplayName) X(clang_tokenize) X(clang_getTokenKind)      \
    X(clang_getTokenSpelling) X(clang_disposeTokens) X(clang_getLocation) X(clang_equalLocations)       \
    X(clang_getSpellingLocation) X(clang_getFile) X(clang_getNullCursor) X(clang_getNullLocation)       \
    X(clang_isCursorDefinition) X(clang_Cursor_isNull) X(clang_equalCursors) X(clang_getCString)        \
    X(clang_getInstantiationLocation) X(clang_getFileName) X(clang_getNumDiagnostics)                   \
    X(clang_getDiagnostic) X(clang_codeCompleteGetNumDiagnostics) X(clang_getCompletionChunkKind)       \
    X(clang_getCompletionChunkText) X(clang_getCompletionAvailability) X(clang_getDiagnosticSeverity)   \
    X(clang_codeCompleteGetDiagnostic) X(clang_getDiagnosticLocation) X(clang_getDiagnosticSpelling)    \
    X(clang_getDiagnosticNumRanges) X(clang_getDiagnosticRange) X(clang_getRangeStart)                  \
    X(clang_getRangeEnd) X(clang_disposeDiagnostic) X(clang_getCompletionPriority)                      \
    X(clang_getNumCompletionChunks) X(clang_reparseTranslationUnit) X(clang_defaultReparseOptions)      \
    X(clang_parseTranslationUnit) X(clang_codeCompleteAt) X(clang_defaultCodeCompleteOptions)           \
    X(clang_sortCodeCompletionResults) X(clang_findReferencesInFile) X(clang_visitChildren)             \
    X(clang_getTranslationUnitCursor) X(clang_hashCursor) X(clang_getSkippedRanges)                     \
    X(clang_disposeSourceRangeList) X(clang_Cursor_Evaluate) X(clang_EvalResult_getKind)                \
    X(clang_EvalResult_getAsInt) X(clang_EvalResult_getAsDouble) X(clang_EvalResult_getAsStr)           \
    X(clang_EvalResult_dispose)

namespace {

struct LibClang {
#define TARVEX_DECLARE_ENTRY(name) decltype(&::name) name = nullptr;
    TARVEX_LIBCLANG_ENTRY_POINTS(TARVEX_DECLARE_ENTRY)
#undef TARVEX_DECLARE_ENTRY
    // Not required: without it columns stay byte offsets.
    decltype(&::clang_getFileContents) clang_getFileContents = nullptr;
};

constexpr int kMaxPrefixBytes = 1023;

bool isDeclarationKind(int kind) { return kind >= 1 && kind <= 39; }
bool isReferenceKind(int kind) { return kind >= 40 && kind <= 50; }
bool isExpressionKind(int kind) { return kind >= 100 && kind <= 147; }

struct UnitEntry {
    CXTranslationUnit tu = nullptr;
    std::vector<uint32_t> cursorIds;
    std::unordered_multimap<unsigned, uint32_t> cursorsByHash;
    std::unordered_map<CXFile, LineIndex> lines;  // contents stay valid until a reparse
};

struct CursorEntry {
    CXCursor cursor;
    uint32_t unit;
};

} // namespace

struct ClangDLL::Private {
    LibClang api;
    void *library = nullptr;
    CXIndex index = nullptr;

    uint32_t nextUnitHandle = 1;
    uint32_t nextCursorId = 1;
    std::unordered_map<uint32_t, UnitEntry> units;
    std::unordered_map<uint32_t, CursorEntry> cursors;

    // One iteration of each kind at a time, each tied to the unit it reads.
    uint32_t diagnosticUnit = 0;
    unsigned diagnosticCount = 0, diagnosticPosition = 0;
    DiagnosticRecord diagnostic;

    uint32_t declarationUnit = 0;
    std::vector<CXCursor> declarations;
    size_t declarationPosition = 0;
    DeclarationRecord declaration;

    uint32_t locationUnit = 0;
    std::vector<CXSourceLocation> locations;
    size_t locationPosition = 0;
    LocationRecord location;

    uint32_t skippedUnit = 0;
    CXSourceRangeList *skipped = nullptr;
    unsigned skippedPosition = 0;

    uint32_t completionUnit = 0;
    CXCodeCompleteResults *completions = nullptr;
    unsigned completionPosition = 0;
    QString prefix;
    bool acceptAll = false;
    bool includeMacros = false;

    QString text(CXString s)
    {
        const char *c = api.clang_getCString(s);
        QString result = c ? QString::fromUtf8(c) : QString();
        api.clang_disposeString(s);
        return result;
    }
    QByteArray bytes(CXString s)
    {
        const char *c = api.clang_getCString(s);
        QByteArray result = c ? QByteArray(c) : QByteArray();
        api.clang_disposeString(s);
        return result;
    }

    UnitEntry *unit(uint32_t handle)
    {
        auto it = units.find(handle);
        return it == units.end() ? nullptr : &it->second;
    }

    ClangCursor wrap(uint32_t unitHandle, CXCursor c)
    {
        ClangCursor result;
        result.words[0] = static_cast<uint32_t>(c.kind);
        if (api.clang_Cursor_isNull(c))
            return result;
        UnitEntry *entry = unit(unitHandle);
        if (!entry)
            return ClangCursor();
        result.words[1] = static_cast<uint32_t>(c.xdata);
        result.words[3] = unitHandle;
        const unsigned hash = api.clang_hashCursor(c);
        auto range = entry->cursorsByHash.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it) {
            if (api.clang_equalCursors(cursors.at(it->second).cursor, c)) {
                result.words[2] = it->second;
                return result;
            }
        }
        uint32_t id = nextCursorId++;
        while (id == 0 || cursors.count(id))
            id = nextCursorId++;
        cursors.emplace(id, CursorEntry{c, unitHandle});
        entry->cursorIds.push_back(id);
        entry->cursorsByHash.emplace(hash, id);
        result.words[2] = id;
        return result;
    }

    // The libclang cursor a ClangCursor names, or null when it names nothing this binding holds.
    std::optional<CXCursor> unwrap(const ClangCursor &c, UnitEntry **entryOut = nullptr)
    {
        auto it = cursors.find(c.words[2]);
        if (c.words[2] == 0 || it == cursors.end() || it->second.unit != c.words[3] ||
            static_cast<uint32_t>(it->second.cursor.kind) != c.words[0])
            return std::nullopt;
        if (entryOut)
            *entryOut = unit(it->second.unit);
        return it->second.cursor;
    }
    CXCursor unwrapOrNull(const ClangCursor &c, UnitEntry **entryOut = nullptr)
    {
        auto cursor = unwrap(c, entryOut);
        return cursor ? *cursor : api.clang_getNullCursor();
    }

    // Everything that points into a unit's AST is forgotten before the AST goes or changes.
    void forgetUnitState(uint32_t handle, UnitEntry &entry)
    {
        for (uint32_t id : entry.cursorIds)
            cursors.erase(id);
        entry.cursorIds.clear();
        entry.cursorsByHash.clear();
        entry.lines.clear();
        if (diagnosticUnit == handle)
            diagnosticUnit = 0, diagnosticCount = diagnosticPosition = 0;
        if (declarationUnit == handle)
            declarationUnit = 0, declarations.clear(), declarationPosition = 0;
        if (locationUnit == handle)
            locationUnit = 0, locations.clear(), locationPosition = 0;
        if (skippedUnit == handle)
            releaseSkipped();
        if (completionUnit == handle)
            releaseCompletions();
    }

    void disposeUnit(uint32_t handle)
    {
        UnitEntry *entry = unit(handle);
        if (!entry)
            return;
        forgetUnitState(handle, *entry);
        api.clang_disposeTranslationUnit(entry->tu);
        units.erase(handle);
    }

    void releaseSkipped()
    {
        if (skipped)
            api.clang_disposeSourceRangeList(skipped);
        skipped = nullptr;
        skippedPosition = 0;
        skippedUnit = 0;
    }
    void releaseCompletions()
    {
        if (completions)
            api.clang_disposeCodeCompleteResults(completions);
        completions = nullptr;
        completionPosition = 0;
        completionUnit = 0;
    }

    const LineIndex *lineIndex(UnitEntry &entry, CXFile file)
    {
        if (!file || !api.clang_getFileContents)
            return nullptr;
        auto it = entry.lines.find(file);
        if (it == entry.lines.end()) {
            size_t size = 0;
            const char *data = api.clang_getFileContents(entry.tu, file, &size);
            it = entry.lines.emplace(file, LineIndex(data, data ? size : 0)).first;
        }
        return &it->second;
    }

    // File name, line and character column of a location in a unit.
    void spell(UnitEntry &entry, CXSourceLocation where, QString &fileName, int &line, int &column)
    {
        CXFile file = nullptr;
        unsigned l = 0, c = 0, offset = 0;
        api.clang_getSpellingLocation(where, &file, &l, &c, &offset);
        fileName = file ? text(api.clang_getFileName(file)) : QString();
        line = static_cast<int>(l);
        const LineIndex *lines = lineIndex(entry, file);
        column = lines ? lines->characterColumn(line, static_cast<int>(c)) : static_cast<int>(c);
    }

    bool acceptCompletion(const CXCompletionResult &result)
    {
        if (prefix.isEmpty() && acceptAll)
            return true;
        const CXCompletionString s = result.CompletionString;
        const CXAvailabilityKind availability = api.clang_getCompletionAvailability(s);
        if (availability == CXAvailability_NotAvailable || availability == CXAvailability_NotAccessible)
            return false;
        if (!includeMacros && api.clang_getCompletionPriority(s) >= 70)
            return false;
        const unsigned n = api.clang_getNumCompletionChunks(s);
        for (unsigned i = 0; i < n; ++i) {
            if (api.clang_getCompletionChunkKind(s, i) != CXCompletionChunk_TypedText)
                continue;
            if (prefix.isEmpty())
                return false;
            return text(api.clang_getCompletionChunkText(s, i)).startsWith(prefix, Qt::CaseInsensitive);
        }
        return true;
    }

    void formatCompletion(const CXCompletionResult &result, QString &typedText, QString &insertText,
                          QStringList &chunks, int &currentParameter)
    {
        const CXCompletionString s = result.CompletionString;
        typedText.clear();
        insertText.clear();
        chunks.clear();
        const unsigned n = api.clang_getNumCompletionChunks(s);
        bool hasCurrentParameter = false;
        for (unsigned i = 0; i < n && !hasCurrentParameter; ++i)
            hasCurrentParameter = api.clang_getCompletionChunkKind(s, i) == CXCompletionChunk_CurrentParameter;
        if (hasCurrentParameter) {
            currentParameter = -1;
            int candidate = -1;
            for (unsigned i = 0; i < n; ++i) {
                const CXCompletionChunkKind kind = api.clang_getCompletionChunkKind(s, i);
                if (kind == CXCompletionChunk_LeftParen || kind == CXCompletionChunk_Comma)
                    candidate = static_cast<int>(chunks.size()) + 1;
                if (kind != CXCompletionChunk_ResultType)
                    chunks.append(text(api.clang_getCompletionChunkText(s, i)));
                if (kind == CXCompletionChunk_CurrentParameter)
                    currentParameter = candidate;
            }
        }
        for (unsigned i = 0; i < n; ++i) {
            switch (api.clang_getCompletionChunkKind(s, i)) {
            case CXCompletionChunk_TypedText:
            case CXCompletionChunk_Text:
            case CXCompletionChunk_LeftParen:
            case CXCompletionChunk_RightParen:
            case CXCompletionChunk_HorizontalSpace: {
                const QString t = text(api.clang_getCompletionChunkText(s, i));
                typedText += t;
                insertText += t;
                break;
            }
            case CXCompletionChunk_Placeholder:
                insertText += QLatin1Char('|');
                break;
            default:
                break;
            }
        }
    }
};

namespace {

struct DefinitionSearch {
    ClangDLL::Private *d;
    QByteArray usr;
    CXCursor found;
    bool matched = false;
};

CXChildVisitResult definitionVisitor(CXCursor cursor, CXCursor, CXClientData data)
{
    auto *search = static_cast<DefinitionSearch *>(data);
    const LibClang &api = search->d->api;
    const int kind = cursor.kind;
    if (isFunctionLikeCursorKind(kind)) {
        if (api.clang_isCursorDefinition(cursor) && search->d->bytes(api.clang_getCursorUSR(cursor)) == search->usr) {
            search->found = cursor;
            search->matched = true;
            return CXChildVisit_Break;
        }
        return CXChildVisit_Continue;
    }
    return kind == ClangKindCompoundStmt ? CXChildVisit_Break : CXChildVisit_Recurse;
}

struct CursorCollection {
    ClangDLL::Private *d;
    std::vector<CXCursor> *cursors;
};

CXChildVisitResult definitionsOnlyVisitor(CXCursor cursor, CXCursor, CXClientData data)
{
    auto *collection = static_cast<CursorCollection *>(data);
    const int kind = cursor.kind;
    if (isFunctionLikeCursorKind(kind)) {
        if (collection->d->api.clang_isCursorDefinition(cursor))
            collection->cursors->push_back(cursor);
        return CXChildVisit_Continue;
    }
    return kind == ClangKindCompoundStmt ? CXChildVisit_Break : CXChildVisit_Recurse;
}

CXChildVisitResult allDeclarationsVisitor(CXCursor cursor, CXCursor, CXClientData data)
{
    auto *collection = static_cast<CursorCollection *>(data);
    const int kind = cursor.kind;
    switch (kind) {
    case ClangKindClassDecl:
        collection->cursors->push_back(cursor);
        return CXChildVisit_Recurse;
    case ClangKindFunctionDecl:
    case ClangKindVarDecl:
    case ClangKindTypedefDecl:
    case ClangKindCXXMethod:
    case ClangKindConstructor:
    case ClangKindDestructor:
    case ClangKindConversionFunction:
    case ClangKindFunctionTemplate:
        collection->cursors->push_back(cursor);
        return CXChildVisit_Continue;
    default:
        return CXChildVisit_Recurse;
    }
}

struct LocationCollection {
    ClangDLL::Private *d;
    std::vector<CXSourceLocation> *locations;
    QByteArray usr;
    CXSourceLocation firstBody = {};
    bool sawBody = false;
};

CXChildVisitResult inclusionVisitor(CXCursor cursor, CXCursor, CXClientData data)
{
    auto *collection = static_cast<LocationCollection *>(data);
    const int kind = cursor.kind;
    if (kind == ClangKindInclusionDirective) {
        collection->locations->push_back(collection->d->api.clang_getCursorLocation(cursor));
        return CXChildVisit_Continue;
    }
    if (kind == ClangKindCompoundStmt) {
        collection->firstBody = collection->d->api.clang_getCursorLocation(cursor);
        collection->sawBody = true;
        return CXChildVisit_Break;
    }
    return CXChildVisit_Recurse;
}

CXChildVisitResult referenceVisitor(CXCursor cursor, CXCursor, CXClientData data)
{
    auto *collection = static_cast<LocationCollection *>(data);
    const LibClang &api = collection->d->api;
    const int kind = cursor.kind;
    const bool examined = isDeclarationKind(kind) || isReferenceKind(kind) ||
                          (isExpressionKind(kind) && kind != ClangKindCallExpr) ||
                          kind == ClangKindMacroDefinition || kind == ClangKindMacroExpansion;
    if (examined) {
        const CXCursor entity = kind == ClangKindMacroDefinition ? cursor : api.clang_getCursorReferenced(cursor);
        if (!api.clang_Cursor_isNull(entity) && collection->d->bytes(api.clang_getCursorUSR(entity)) == collection->usr)
            collection->locations->push_back(api.clang_getCursorLocation(cursor));
    }
    return CXChildVisit_Recurse;
}

} // namespace

ClangDLL::ClangDLL(const QString &libraryPath) : d(std::make_unique<Private>())
{
    const QByteArray path = libraryPath.toUtf8();
    d->library = loadLibrary(path.constData());
    if (!d->library) {
        const char *why = lastLoadError();
        throw HException(std::string("Failed to load libclang.so ") + (why ? why : ""));
    }
    LibClang &api = d->api;
    const auto bind = [&](auto &pointer, const char *name, bool required) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(resolveSymbol(d->library, name));
        if (!pointer && required) {
            freeLibrary(d->library);
            d->library = nullptr;
            throw HException(std::string("Failed to load libclang.so ") + path.constData() +
                             ": no entry point " + name);
        }
    };
#define TARVEX_BIND_ENTRY(name) bind(api.name, #name, std::strcmp(#name, "clang_createIndex") != 0);
    TARVEX_LIBCLANG_ENTRY_POINTS(TARVEX_BIND_ENTRY)
#undef TARVEX_BIND_ENTRY
    bind(api.clang_getFileContents, "clang_getFileContents", false);
    if (api.clang_createIndex)
        d->index = api.clang_createIndex(0, 0);
}

ClangDLL::~ClangDLL()
{
    if (!d->library)
        return;
    d->releaseCompletions();
    d->releaseSkipped();
    while (!d->units.empty())
        d->disposeUnit(d->units.begin()->first);
    disposeIndex();
    freeLibrary(d->library);
}

bool ClangDLL::hasIndex() const
{
    return d->index != nullptr;
}

void ClangDLL::disposeIndex()
{
    // Units hold on to their index; they go first.
    while (!d->units.empty())
        d->disposeUnit(d->units.begin()->first);
    if (d->index)
        d->api.clang_disposeIndex(d->index);
    d->index = nullptr;
}

size_t ClangDLL::liveUnitCount() const
{
    return d->units.size();
}

size_t ClangDLL::liveCursorCount() const
{
    return d->cursors.size();
}

uint32_t ClangDLL::parseTranslationUnit(uint32_t unit, const ClangUnsavedFile *unsavedFiles, int unsavedCount,
                                        const QStringList &arguments, bool detailedPreprocessing,
                                        bool skipFunctionBodies)
{
    if (unsavedCount < 0 || (unsavedCount > 0 && !unsavedFiles))
        return 0;
    auto *unsaved = reinterpret_cast<CXUnsavedFile *>(const_cast<ClangUnsavedFile *>(unsavedFiles));
    if (UnitEntry *entry = d->unit(unit)) {
        d->forgetUnitState(unit, *entry);
        const int failed = d->api.clang_reparseTranslationUnit(entry->tu, static_cast<unsigned>(unsavedCount), unsaved,
                                                               d->api.clang_defaultReparseOptions(entry->tu));
        if (failed == 0)
            return unit;
        d->disposeUnit(unit);
    }
    if (!d->index)
        return 0;
    std::vector<QByteArray> utf8;
    utf8.reserve(arguments.size());
    std::vector<const char *> argv;
    argv.reserve(arguments.size());
    for (const QString &argument : arguments) {
        utf8.push_back(argument.toUtf8());
        argv.push_back(utf8.back().constData());
    }
    CXTranslationUnit tu = d->api.clang_parseTranslationUnit(
        d->index, nullptr, argv.data(), static_cast<int>(argv.size()), unsaved, static_cast<unsigned>(unsavedCount),
        clangParseOptions(detailedPreprocessing, skipFunctionBodies));
    if (!tu)
        return 0;
    uint32_t handle = d->nextUnitHandle++;
    while (handle == 0 || d->units.count(handle))
        handle = d->nextUnitHandle++;
    d->units[handle].tu = tu;
    return handle;
}

int ClangDLL::collectDiagnostics(uint32_t unit)
{
    UnitEntry *entry = d->unit(unit);
    d->diagnosticUnit = entry ? unit : 0;
    d->diagnosticCount = entry ? d->api.clang_getNumDiagnostics(entry->tu) : 0;
    d->diagnosticPosition = 0;
    return static_cast<int>(d->diagnosticCount);
}

const DiagnosticRecord *ClangDLL::nextDiagnostic()
{
    UnitEntry *entry = d->unit(d->diagnosticUnit);
    if (!entry || d->diagnosticPosition >= d->diagnosticCount)
        return nullptr;
    CXDiagnostic diagnostic = d->api.clang_getDiagnostic(entry->tu, d->diagnosticPosition++);
    DiagnosticRecord &record = d->diagnostic;
    d->spell(*entry, d->api.clang_getDiagnosticLocation(diagnostic), record.fileName, record.line, record.column);
    record.message = d->text(d->api.clang_getDiagnosticSpelling(diagnostic));
    record.severity = static_cast<int>(d->api.clang_getDiagnosticSeverity(diagnostic));
    d->api.clang_disposeDiagnostic(diagnostic);
    return &record;
}

void ClangDLL::disposeTranslationUnit(uint32_t unit)
{
    d->disposeUnit(unit);
}

ClangCursor ClangDLL::cursorAt(uint32_t unit, const QString &fileName, int line, int column)
{
    UnitEntry *entry = d->unit(unit);
    if (!entry || line < 1 || column < 1)
        return ClangCursor();
    CXFile file = d->api.clang_getFile(entry->tu, fileName.toUtf8().constData());
    if (!file)
        return ClangCursor();
    const LineIndex *lines = d->lineIndex(*entry, file);
    const int byteColumn = lines ? lines->byteColumn(line, column) : column;
    const CXSourceLocation where =
        d->api.clang_getLocation(entry->tu, file, static_cast<unsigned>(line), static_cast<unsigned>(byteColumn));
    return d->wrap(unit, d->api.clang_getCursor(entry->tu, where));
}

QString ClangDLL::cursorLocation(const ClangCursor &cursor, int &line, int &column)
{
    UnitEntry *entry = nullptr;
    const auto c = d->unwrap(cursor, &entry);
    line = column = 0;
    if (!c || !entry)
        return QString();
    QString fileName;
    d->spell(*entry, d->api.clang_getCursorLocation(*c), fileName, line, column);
    return fileName;
}

void ClangDLL::setCompletionFilter(const QString &prefix, bool acceptAllWhenPrefixEmpty, bool includeMacros)
{
    d->prefix = truncatedUtf8(prefix, kMaxPrefixBytes);
    d->acceptAll = acceptAllWhenPrefixEmpty;
    d->includeMacros = includeMacros;
}

void ClangDLL::startCodeCompletion(uint32_t unit, const QString &fileName, int line, int column,
                                   const ClangUnsavedFile *unsavedFiles, int unsavedCount, const QString &prefix,
                                   bool acceptAllWhenPrefixEmpty, bool includeMacros)
{
    d->releaseCompletions();
    setCompletionFilter(prefix, acceptAllWhenPrefixEmpty, includeMacros);
    UnitEntry *entry = d->unit(unit);
    if (!entry || line < 1 || column < 1 || unsavedCount < 0 || (unsavedCount > 0 && !unsavedFiles))
        return;
    const QByteArray name = fileName.toUtf8();
    // The column counts characters of the text being edited: the unsaved copy when there is one.
    int byteColumn = column;
    bool fromUnsaved = false;
    for (int i = 0; i < unsavedCount; ++i) {
        if (unsavedFiles[i].Filename && name == unsavedFiles[i].Filename) {
            byteColumn = LineIndex(unsavedFiles[i].Contents, unsavedFiles[i].Length).byteColumn(line, column);
            fromUnsaved = true;
            break;
        }
    }
    if (!fromUnsaved) {
        const LineIndex *lines = d->lineIndex(*entry, d->api.clang_getFile(entry->tu, name.constData()));
        if (lines)
            byteColumn = lines->byteColumn(line, column);
    }
    auto *unsaved = reinterpret_cast<CXUnsavedFile *>(const_cast<ClangUnsavedFile *>(unsavedFiles));
    d->completions = d->api.clang_codeCompleteAt(entry->tu, name.constData(), static_cast<unsigned>(line),
                                                 static_cast<unsigned>(byteColumn), unsaved,
                                                 static_cast<unsigned>(unsavedCount),
                                                 includeMacros ? CXCodeComplete_IncludeMacros : 0);
    if (d->completions) {
        d->completionUnit = unit;
        d->api.clang_sortCodeCompletionResults(d->completions->Results, d->completions->NumResults);
    }
}

bool ClangDLL::hasCompletions()
{
    d->completionPosition = 0;
    if (!d->completions)
        return false;
    for (unsigned i = 0; i < d->completions->NumResults; ++i) {
        if (d->acceptCompletion(d->completions->Results[i]))
            return true;
    }
    return false;
}

bool ClangDLL::nextCompletion(QString &typedText, QString &insertText, QStringList &chunks, int &currentParameter,
                              int &cursorKind)
{
    if (!d->completions)
        return false;
    while (d->completionPosition < d->completions->NumResults) {
        const CXCompletionResult &result = d->completions->Results[d->completionPosition++];
        if (!d->acceptCompletion(result))
            continue;
        d->formatCompletion(result, typedText, insertText, chunks, currentParameter);
        cursorKind = static_cast<int>(result.CursorKind);
        return true;
    }
    d->releaseCompletions();
    return false;
}

int ClangDLL::findFunctionDefinition(uint32_t unit, ClangCursor &cursor)
{
    UnitEntry *entry = d->unit(unit);
    if (!entry)
        return 0;
    DefinitionSearch search{d.get(), QByteArray(), d->api.clang_getNullCursor()};
    if (const auto c = d->unwrap(cursor))
        search.usr = d->bytes(d->api.clang_getCursorUSR(*c));
    const unsigned stopped =
        d->api.clang_visitChildren(d->api.clang_getTranslationUnitCursor(entry->tu), definitionVisitor, &search);
    if (search.matched)
        cursor = d->wrap(unit, search.found);
    return static_cast<int>(stopped);
}

void ClangDLL::collectReferences(uint32_t unit, const QString &usr)
{
    d->locations.clear();
    d->locationPosition = 0;
    UnitEntry *entry = d->unit(unit);
    d->locationUnit = entry ? unit : 0;
    // Every cursor that refers to nothing has the empty USR: an empty name would match them all.
    if (!entry || usr.isEmpty())
        return;
    LocationCollection collection{d.get(), &d->locations, usr.toUtf8()};
    d->api.clang_visitChildren(d->api.clang_getTranslationUnitCursor(entry->tu), referenceVisitor, &collection);
}

void ClangDLL::collectInclusions(uint32_t unit)
{
    d->locations.clear();
    d->locationPosition = 0;
    UnitEntry *entry = d->unit(unit);
    d->locationUnit = entry ? unit : 0;
    if (!entry)
        return;
    LocationCollection collection{d.get(), &d->locations, QByteArray()};
    d->api.clang_visitChildren(d->api.clang_getTranslationUnitCursor(entry->tu), inclusionVisitor, &collection);
    // libclang visits a file's directives ahead of its declarations, so the walk reaches the
    // directives that follow the first function body as well: those of that body's file that lie
    // after it are dropped.
    if (collection.sawBody) {
        CXFile bodyFile = nullptr;
        unsigned bodyOffset = 0;
        d->api.clang_getSpellingLocation(collection.firstBody, &bodyFile, nullptr, nullptr, &bodyOffset);
        std::erase_if(d->locations, [&](const CXSourceLocation &where) {
            CXFile file = nullptr;
            unsigned offset = 0;
            d->api.clang_getSpellingLocation(where, &file, nullptr, nullptr, &offset);
            return file == bodyFile && offset > bodyOffset;
        });
    }
}

const LocationRecord *ClangDLL::nextLocation()
{
    UnitEntry *entry = d->unit(d->locationUnit);
    if (!entry || d->locationPosition >= d->locations.size())
        return nullptr;
    LocationRecord &record = d->location;
    d->spell(*entry, d->locations[d->locationPosition++], record.fileName, record.line, record.column);
    return &record;
}

void ClangDLL::collectDeclarations(uint32_t unit, bool definitionsOnly)
{
    d->declarations.clear();
    d->declarationPosition = 0;
    UnitEntry *entry = d->unit(unit);
    d->declarationUnit = entry ? unit : 0;
    if (!entry)
        return;
    CursorCollection collection{d.get(), &d->declarations};
    d->api.clang_visitChildren(d->api.clang_getTranslationUnitCursor(entry->tu),
                               definitionsOnly ? definitionsOnlyVisitor : allDeclarationsVisitor, &collection);
}

const DeclarationRecord *ClangDLL::nextDeclaration()
{
    UnitEntry *entry = d->unit(d->declarationUnit);
    if (!entry || d->declarationPosition >= d->declarations.size())
        return nullptr;
    const CXCursor c = d->declarations[d->declarationPosition++];
    DeclarationRecord &record = d->declaration;
    record.kind = static_cast<int>(c.kind);
    record.usr = d->text(d->api.clang_getCursorUSR(c));
    record.displayName = d->text(d->api.clang_getCursorDisplayName(c));
    d->spell(*entry, d->api.clang_getCursorLocation(c), record.fileName, record.line, record.column);
    record.isDefinition = d->api.clang_isCursorDefinition(c) ? 1 : 0;
    return &record;
}

void ClangDLL::collectSkippedRanges(uint32_t unit, const QString &fileName)
{
    d->releaseSkipped();
    UnitEntry *entry = d->unit(unit);
    if (!entry)
        return;
    CXFile file = d->api.clang_getFile(entry->tu, fileName.toUtf8().constData());
    if (!file)
        return;
    d->skipped = d->api.clang_getSkippedRanges(entry->tu, file);
    d->skippedUnit = unit;
}

bool ClangDLL::nextSkippedRange(int &firstLine, int &lastLine)
{
    if (!d->skipped)
        return false;
    if (d->skippedPosition >= d->skipped->count) {
        d->releaseSkipped();
        return false;
    }
    const CXSourceRange range = d->skipped->ranges[d->skippedPosition++];
    CXFile file = nullptr;
    unsigned line = 0, column = 0, offset = 0;
    d->api.clang_getSpellingLocation(d->api.clang_getRangeStart(range), &file, &line, &column, &offset);
    firstLine = static_cast<int>(line);
    d->api.clang_getSpellingLocation(d->api.clang_getRangeEnd(range), &file, &line, &column, &offset);
    lastLine = static_cast<int>(line);
    return true;
}

QString ClangDLL::cursorDescription(uint32_t unit, const ClangCursor &cursor)
{
    UnitEntry *entry = d->unit(unit);
    const auto c = d->unwrap(cursor);
    if (!entry || !c || d->api.clang_isCursorDefinition(*c))
        return QString();
    const CXCursor referenced = d->api.clang_getCursorReferenced(*c);
    if (d->api.clang_Cursor_isNull(referenced))
        return QString();
    QString description;
    if (referenced.kind == static_cast<CXCursorKind>(ClangKindMacroDefinition))
        description = QStringLiteral("#define ");
    CXToken *tokens = nullptr;
    unsigned count = 0;
    d->api.clang_tokenize(entry->tu, d->api.clang_getCursorExtent(referenced), &tokens, &count);
    for (unsigned i = 0; i < count; ++i) {
        if (d->api.clang_getTokenKind(tokens[i]) == CXToken_Comment)
            break;
        const QString spelling = d->text(d->api.clang_getTokenSpelling(entry->tu, tokens[i]));
        if (spelling == QLatin1String("#") || spelling == QLatin1String("{") || spelling == QLatin1String(";"))
            break;
        description += spelling;
        description += QLatin1Char(' ');
    }
    if (tokens)
        d->api.clang_disposeTokens(entry->tu, tokens, count);
    return description;
}

ClangCursor ClangDLL::cursorReferenced(const ClangCursor &cursor)
{
    const auto c = d->unwrap(cursor);
    if (!c)
        return ClangCursor();
    return d->wrap(cursor.words[3], d->api.clang_getCursorReferenced(*c));
}

ClangCursor ClangDLL::cursorDefinition(const ClangCursor &cursor)
{
    const auto c = d->unwrap(cursor);
    if (!c)
        return ClangCursor();
    return d->wrap(cursor.words[3], d->api.clang_getCursorDefinition(*c));
}

QString ClangDLL::cursorUSR(const ClangCursor &cursor)
{
    const auto c = d->unwrap(cursor);
    return c ? d->text(d->api.clang_getCursorUSR(*c)) : QString();
}

QString ClangDLL::cursorSpelling(const ClangCursor &cursor)
{
    const auto c = d->unwrap(cursor);
    return c ? d->text(d->api.clang_getCursorSpelling(*c)) : QString();
}

int ClangDLL::isNullCursor(const ClangCursor &cursor)
{
    return d->api.clang_Cursor_isNull(d->unwrapOrNull(cursor)) ? 1 : 0;
}

int ClangDLL::equalCursors(const ClangCursor &a, const ClangCursor &b)
{
    return d->api.clang_equalCursors(d->unwrapOrNull(a), d->unwrapOrNull(b)) ? 1 : 0;
}

int ClangDLL::isCursorDefinition(const ClangCursor &cursor)
{
    return d->api.clang_isCursorDefinition(d->unwrapOrNull(cursor)) ? 1 : 0;
}
