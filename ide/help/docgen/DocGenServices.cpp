// The generator's hooks into the IDE, with defaults that work without one.
#include "ide/help/docgen/DocGenServices.h"

#include "ide/help/docgen/DocGenShared.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/services/RunServices.h"

#include <QDebug>

DocGenShared::DocGenShared() = default;
DocGenShared::~DocGenShared() = default;

// Generators are free-standing objects that whoever documents makes without passing anything,
// and every one of them must see the same paragraph tag, scanner cache and host services.
DocGenShared &docGenShared()
{
    return RunServices::run().use<DocGenShared>();
}

void setDocGenMenuPathLookup(DocGenMenuPathLookup lookup) { docGenShared().menuLookup = std::move(lookup); }

QString docGenMenuPath(const QString &actionName)
{
    const DocGenMenuPathLookup &lookup = docGenShared().menuLookup;
    return lookup ? lookup(actionName) : QString();
}

void setDocGenDiagnosticSink(DocGenDiagnosticSink sink) { docGenShared().diagnosticSink = std::move(sink); }

void docGenDiagnostic(const QString &message)
{
    const DocGenDiagnosticSink &sink = docGenShared().diagnosticSink;
    if (sink)
        sink(message);
    else
        qDebug().noquote() << message;
}

void setDocGenLicenseNotice(const QString &notice) { docGenShared().licenseNotice = notice; }

QString docGenLicenseNotice()
{
    const QString &notice = docGenShared().licenseNotice;
    return notice.isEmpty()
               ? QStringLiteral("Copyright (c) Drevik Limited. All rights reserved.")
               : notice;
}
