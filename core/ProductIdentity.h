// The product's names, version and default section names, fixed facts that banners, macros
// and generated files share.
#pragma once

#include <QString>
#include <QStringList>

int majorVersion();
int minorVersion();
int revision();
QString versionText();
QString platformName();
QString productFamilyTitle();
// The same in plain text, for the console banners, which need nothing else of Qt.
const char *productFamilyTitleText();
QString productFamilyName();
QString productName();
QString productTitle();
void setProductTitle(const QString &title);
QString companyName();
QString companyWebAddress();
bool cplusplusEnabled();
// Written as the "target" attribute of every solution file.
int productNumber();

// The parts of the about box's version text: prefix "3.", minor "1", revision "2", the build
// date and the build number.
QString versionPrefix();
QString minorVersionText();
QString revisionText();
QString buildDateId();
QString buildNumber();
// "3.1.2.2020020304.41266", built once.
const char *aboutVersionText();
// The key under which package and update code keep the versions of this product.
QString productVersionsKey();
// printf form of a target address.
const char *addressFormat();
const char *assemblerFileExtension();
// The maker's web site, ending with "/".
QString webSiteUrl();
// Download areas of the platform: the content-delivery host or the plain download host,
// then the platform in lower case and "/packages" or "/releases".
QString packagesUrl(bool contentDelivery);
QString releasesUrl(bool contentDelivery);
// The maker's redirect page with "?" and the name of a help link ("faq", "suggestion",
// "support", "packages").
QString helpLinkUrl(const QString &name);
// The legal notice of the about box and splash screen, one line per entry.
QStringList noticeLines();

const char *defaultCodeSectionName();
const char *defaultIdataSectionName();
const char *defaultUdataSectionName();
const char *defaultConstSectionName();
const char *defaultVectorSectionName();
const char *defaultIsrSectionName();
