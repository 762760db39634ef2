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
QString productFamilyTitle() { return QStringLiteral("Tarvex for MSP430"); }
QString productFamilyName() { return QStringLiteral("Tarvex"); }
QString productName() { return QStringLiteral("Kestrum"); }
QString productTitle() { return currentTitle(); }
void setProductTitle(const QString &title) { currentTitle() = title; }
QString companyName() { return QStringLiteral("Drevik Limited"); }
QString companyWebAddress() { return QStringLiteral("https://www.drevik.example"); }
bool cplusplusEnabled() { return false; }
int productNumber() { return 9; }

const char *defaultCodeSectionName() { return "CODE"; }
const char *defaultIdataSectionName() { return "IDATA0"; }
const char *defaultUdataSectionName() { return "UDATA0"; }
const char *defaultConstSectionName() { return "CONST"; }
const char *defaultVectorSectionName() { return "INTVEC"; }
const char *defaultIsrSectionName() { return "ISR"; }
