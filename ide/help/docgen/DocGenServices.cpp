// The generator's hooks into the IDE, with defaults that work without one.
#include "ide/help/docgen/DocGenServices.h"

#include <QDebug>

namespace {

DocGenMenuPathLookup &menuLookup()
{
    // process-wide: the generator's service, set once by the host
    static DocGenMenuPathLookup lookup;
    return lookup;
}

DocGenDiagnosticSink &diagnosticSink()
{
    // process-wide: the generator's service, set once by the host
    static DocGenDiagnosticSink sink;
    return sink;
}

QString &licenseNotice()
{
    // process-wide: the generator's copyright notice, set once by the host
    static QString notice;
    return notice;
}

}  // namespace

void setDocGenMenuPathLookup(DocGenMenuPathLookup lookup) { menuLookup() = std::move(lookup); }

QString docGenMenuPath(const QString &actionName)
{
    const DocGenMenuPathLookup &lookup = menuLookup();
    return lookup ? lookup(actionName) : QString();
}

void setDocGenDiagnosticSink(DocGenDiagnosticSink sink) { diagnosticSink() = std::move(sink); }

void docGenDiagnostic(const QString &message)
{
    const DocGenDiagnosticSink &sink = diagnosticSink();
    if (sink)
        sink(message);
    else
        qDebug().noquote() << message;
}

void setDocGenLicenseNotice(const QString &notice) { licenseNotice() = notice; }

QString docGenLicenseNotice()
{
    const QString &notice = licenseNotice();
    return notice.isEmpty()
               ? QStringLiteral("Copyright (c) Drevik Limited. All rights reserved.")
               : notice;
}
