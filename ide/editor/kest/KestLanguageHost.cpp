#include "ide/editor/kest/KestLanguageHost.h"

#include "core/FilePath.h"
#include "project/build/Bookmark.h"

namespace {
KestLanguageHost quietHost;
KestLanguageHost *currentHost = nullptr;
}

KestLanguageHost::~KestLanguageHost() = default;

QStringList KestLanguageHost::compilerArguments(const FilePath &)
{
    return {};
}

QStringList KestLanguageHost::indexableSourceFiles()
{
    return {};
}

bool KestLanguageHost::canCheckSyntax(const FilePath &)
{
    return false;
}

void KestLanguageHost::checkSyntax(const FilePath &) {}

QString KestLanguageHost::findIncludeFile(const QString &, const QString &, const FilePath &, bool *available)
{
    if (available)
        *available = false;
    return QString();
}

QList<Bookmark> KestLanguageHost::errorList()
{
    return {};
}

QList<CodeTemplate> KestLanguageHost::codeTemplates()
{
    return {};
}

void KestLanguageHost::goToLocation(const Bookmark &)
{
}

void KestLanguageHost::locateBookmark(const Bookmark &)
{
}

KestLanguageHost::SourceBrowserState KestLanguageHost::sourceBrowserState()
{
    return NoIndex;
}

bool KestLanguageHost::goToSymbol(const QString &, const QString &)
{
    return false;
}

void KestLanguageHost::showSourceBrowser() {}

void KestLanguageHost::findReferences(KestCodeEdit *) {}

KestLanguageHost &KestLanguageHost::installed()
{
    return currentHost ? *currentHost : quietHost;
}

void KestLanguageHost::install(KestLanguageHost *host)
{
    currentHost = host;
}
