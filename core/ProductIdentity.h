// The product's names, version and default section names, fixed facts that banners, macros
// and generated files share.
#pragma once

#include <QString>

int majorVersion();
int minorVersion();
int revision();
QString versionText();
QString platformName();
QString productFamilyTitle();
QString productFamilyName();
QString productName();
QString productTitle();
void setProductTitle(const QString &title);
QString companyName();
QString companyWebAddress();
bool cplusplusEnabled();
// Written as the "target" attribute of every solution file.
int productNumber();

const char *defaultCodeSectionName();
const char *defaultIdataSectionName();
const char *defaultUdataSectionName();
const char *defaultConstSectionName();
const char *defaultVectorSectionName();
const char *defaultIsrSectionName();
