#include "ide/language/gui/COutline.h"

#include "ide/language/sourcebrowser/SourceBrowserCParser.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"
#include "ide/search/LineSource.h"

#include <QDir>

void buildCOutline(QTreeWidget *list, LanguageIcons *icons, const CPreviewOutliner::SettingLookup &settings,
                   const QString &path, const OpenDocumentLines *documents, const QStringList &markerWords)
{
    CPreviewOutliner outliner(list, nullptr, icons, settings);
    SourceBrowserDatabase database;
    LineSource lines(path, documents);
    DocGenSourceBrowserCParser parser(lines, &database, &outliner);
    parser.parse(QDir::cleanPath(path), markerWords);
}
