#include "ide/editor/kest/KestLanguageHost.h"

#include "core/FilePath.h"
#include "ide/editor/kest/KestEditorShared.h"
#include "project/build/Bookmark.h"

#include <QApplication>
#include <QWidget>

namespace {

KestLanguageHost *hostAt(QObject *object)
{
    if (auto *host = dynamic_cast<KestLanguageHost *>(object))
        return host;
    return dynamic_cast<KestLanguageHost *>(
        object->findChild<QObject *>(QLatin1String(KestLanguageHost::hostObjectName), Qt::FindDirectChildrenOnly));
}

} // namespace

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

bool KestLanguageHost::serviceAvailable()
{
    return false;
}

bool KestLanguageHost::goToSymbol(const QString &, const QString &)
{
    return false;
}

void KestLanguageHost::showSourceBrowser() {}

void KestLanguageHost::findReferences(KestCodeEdit *) {}

KestLanguageHost &KestLanguageHost::of(const QObject *object)
{
    for (QObject *o = const_cast<QObject *>(object); o; o = o->parent())
        if (KestLanguageHost *host = hostAt(o))
            return *host;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        for (QWidget *window : QApplication::topLevelWidgets())
            if (KestLanguageHost *host = hostAt(window))
                return *host;
    return KestEditorShared::of().quietHost;
}
