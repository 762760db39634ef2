// The C outline of one source: the declaration parser run over the file's lines (those of the
// open editor when it has them) with a C outliner as its sink, filling the structure list.
#pragma once

#include "ide/language/gui/CPreviewOutliner.h"

#include <QStringList>

class OpenDocumentLines;
class QTreeWidget;

void buildCOutline(QTreeWidget *list, LanguageIcons *icons, const CPreviewOutliner::SettingLookup &settings,
                   const QString &path, const OpenDocumentLines *documents, const QStringList &markerWords);
