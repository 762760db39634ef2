// The interface's few shared parts, and the process-wide settings that decide which
// implementation, if any, the IDE gets.
#include "ide/language/ClangInterface.h"

#include "core/HException.h"
#include "ide/language/ClangDLL.h"
#include "ide/language/ClangServer.h"
#include "ide/services/RunServices.h"

#ifndef TARVEX_DEFAULT_LIBCLANG
#define TARVEX_DEFAULT_LIBCLANG "/usr/lib/llvm-14/lib/libclang.so.1"
#endif

namespace {

// How and from where the run's one service is started, set from the command line before any
// service exists.
struct ClangOptions {
    bool serverMode = false;
    QString libraryPath;
};

ClangOptions &clangOptions()
{
    return RunServices::run().use<ClangOptions>();
}

} // namespace

ClangInterface *clangService()
{
    return RunServices::run().find<ClangInterface>();
}

void setClangService(ClangInterface *service)
{
    RunServices::run().provide(service);
}

uint32_t clangParseOptions(bool detailedPreprocessing, bool skipFunctionBodies)
{
    return ClangParseCacheCompletionResults | (detailedPreprocessing ? ClangParseDetailedPreprocessing : 0u) |
           (skipFunctionBodies ? ClangParseSkipFunctionBodies : 0u);
}

bool isFunctionLikeCursorKind(int kind)
{
    switch (kind) {
    case ClangKindFunctionDecl:
    case ClangKindCXXMethod:
    case ClangKindConstructor:
    case ClangKindDestructor:
    case ClangKindConversionFunction:
    case ClangKindFunctionTemplate:
        return true;
    default:
        return false;
    }
}

ClangInterface::~ClangInterface() = default;

int ClangInterface::cursorKind(const ClangCursor &cursor)
{
    return static_cast<int>(cursor.words[0]);
}

int ClangInterface::isCursorDefinition(const ClangCursor &cursor)
{
    const int kind = cursorKind(cursor);
    return kind >= 1 && kind <= 39 ? 1 : 0;
}

bool isClangSupported()
{
    return true;
}

void setClangOptions(bool serverMode, const QString &libclangPath)
{
    clangOptions() = {serverMode, libclangPath};
}

bool clangServerMode()
{
    return clangOptions().serverMode;
}

QString clangLibraryPath()
{
    return clangOptions().libraryPath;
}

QString defaultClangLibraryPath()
{
    return QStringLiteral(TARVEX_DEFAULT_LIBCLANG);
}

void applyClangCommandLine(const QStringList &arguments)
{
    if (arguments.contains(QStringLiteral("-noclang")) || !isClangSupported())
        return;
    QString path = defaultClangLibraryPath();
    const QString macro = QStringLiteral("LIBCLANG=");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString definition;
        if (arguments[i] == QLatin1String("-D") && i + 1 < arguments.size())
            definition = arguments[++i];
        else if (arguments[i].startsWith(QLatin1String("-D")))
            definition = arguments[i].mid(2);
        if (definition.startsWith(macro))
            path = definition.mid(macro.size());
    }
    setClangOptions(!arguments.contains(QStringLiteral("-noindex")), path);
}

ClangInterface *createClangInterface()
{
    if (!isClangSupported() || clangOptions().libraryPath.isEmpty())
        return nullptr;
    try {
        if (clangOptions().serverMode) {
            // A server that could not load the library has ended before answering its first call.
            auto *server = new ClangServer(clangOptions().libraryPath);
            if (server->isDead()) {
                delete server;
                return nullptr;
            }
            return server;
        }
        return new ClangDLL(clangOptions().libraryPath);
    } catch (const HException &) {
        return nullptr;
    }
}
