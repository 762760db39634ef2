// What every documentation generator of the run shares: the host's services (DocGenServices.h),
// the paragraph tag that "\style" sets and each closing resets, and the colouring scanners by
// language name, which code blocks of any generator (and of any thread, under the mutex) reuse.
#pragma once

#include "ide/help/docgen/DocGenServices.h"

#include <QMutex>
#include <QString>

#include <map>
#include <memory>

class CodeEditParser;

struct DocGenShared {
    DocGenShared();
    ~DocGenShared();

    DocGenMenuPathLookup menuLookup;
    DocGenDiagnosticSink diagnosticSink;
    QString licenseNotice;

    QString paragraphTag = QStringLiteral("p");

    QMutex scannerMutex;
    std::map<QString, std::unique_ptr<CodeEditParser>> scanners;
};

DocGenShared &docGenShared();
