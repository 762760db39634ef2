// The information pane of the package selection page, as HTML: one package's information, the
// totals of the registry and of a selection, and the warning of an empty package list. The
// "dynamic://packages" pages themselves are PackageSystem::packagePage.
#pragma once

#include "ide/packages/PackageSystemPackageInfo.h"

#include <QList>
#include <QString>

class PackageList;

// Description, versions, author, the packages it needs, replacing and replaced ones, then its
// "Supported Targets" entry and its history text.
QString packageInformationPane(const PackageSystemPackageInfo &info);
// The registry's totals; with more than one selected, the selection's too.
QString packageTotalsPane(const PackageList &list, const QList<const PackageSystemPackageInfo *> &selected);
// Why the list is empty: the download failed (with where to fetch packages by hand) or the
// automatic check is off.
QString packageListWarningPane(bool checkPackages, const QString &productName, const QString &sourceUrl);
