// Values of the product identity; only the title changes at run time (each IDE flavour sets its own).
#include "core/ProductIdentity.h"

namespace {

QString &currentTitle()
{
    static QString title = QStringLiteral("Kestrum for MSP430");
    return title;
}

} // namespace

int majorVersion() { return 3; }
int minorVersion() { return 1; }
int revision() { return 2; }
QString versionText() { return QStringLiteral("3.1"); }
QString platformName() { return QStringLiteral("MSP430"); }
const char *productFamilyTitleText() { return "Tarvex for MSP430"; }
QString productFamilyTitle() { return QString::fromLatin1(productFamilyTitleText()); }
QString productFamilyName() { return QStringLiteral("Tarvex"); }
QString productName() { return QStringLiteral("Kestrum"); }
QString productTitle() { return currentTitle(); }
void setProductTitle(const QString &title) { currentTitle() = title; }
QString companyName() { return QStringLiteral("Drevik Limited"); }
QString companyWebAddress() { return QStringLiteral("https://www.drevik.example"); }
bool cplusplusEnabled() { return false; }
int productNumber() { return 9; }

QString versionPrefix() { return QStringLiteral("3."); }
QString minorVersionText() { return QStringLiteral("1"); }
QString revisionText() { return QStringLiteral("2"); }
QString buildDateId() { return QStringLiteral("2020020304"); }
QString buildNumber() { return QStringLiteral("41266"); }

const char *aboutVersionText()
{
    static const QByteArray text = (versionPrefix() + minorVersionText() + QLatin1Char('.') + revisionText()
                                    + QLatin1Char('.') + buildDateId() + QLatin1Char('.') + buildNumber())
                                       .toLatin1();
    return text.constData();
}

QString productVersionsKey() { return QStringLiteral("kestrum_versions"); }
const char *addressFormat() { return "%05x"; }
const char *assemblerFileExtension() { return "s43"; }
QString webSiteUrl() { return companyWebAddress() + QLatin1Char('/'); }

namespace {

QString downloadArea(bool contentDelivery, const char *kind)
{
    const QString host = contentDelivery ? QStringLiteral("https://cdn.drevik.example/")
                                         : QStringLiteral("https://downloads.drevik.example/");
    return host + platformName().toLower() + QLatin1Char('/') + QLatin1String(kind);
}

} // namespace

QString packagesUrl(bool contentDelivery) { return downloadArea(contentDelivery, "packages"); }
QString releasesUrl(bool contentDelivery) { return downloadArea(contentDelivery, "releases"); }

QString helpLinkUrl(const QString &name)
{
    return companyWebAddress() + QLatin1String("/redirect.php?") + name;
}

QStringList noticeLines()
{
    return {QStringLiteral("Copyright (c) Drevik Limited."), QStringLiteral("All rights reserved."),
            QStringLiteral("This program is protected by copyright law and international treaties.")};
}

const char *defaultCodeSectionName() { return "CODE"; }
const char *defaultIdataSectionName() { return "IDATA0"; }
const char *defaultUdataSectionName() { return "UDATA0"; }
const char *defaultConstSectionName() { return "CONST"; }
const char *defaultVectorSectionName() { return "INTVEC"; }
const char *defaultIsrSectionName() { return "ISR"; }
