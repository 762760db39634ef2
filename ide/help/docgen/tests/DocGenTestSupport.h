// Shared helpers of the generator tests: running markup through a fresh generator, reading the
// text of HTML without its tags, and capturing diagnostics.
#pragma once

#include "ide/help/docgen/DocGen.h"
#include "ide/help/docgen/DocGenServices.h"
#include "testing/QtPrinters.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace docgentest {

inline QString generate(const QString &text, DocGenOutlineView *view = nullptr)
{
    DocGen generator;
    generator.setOutlineView(view);
    return generator.generateHtml(text, nullptr);
}

inline QString withoutTags(QString html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return html.remove(tag);
}

// Collects diagnostics for the lifetime of the object and restores the default afterwards.
class DiagnosticCapture {
public:
    DiagnosticCapture()
    {
        setDocGenDiagnosticSink([this](const QString &message) { messages << message; });
    }
    ~DiagnosticCapture() { setDocGenDiagnosticSink({}); }
    QStringList messages;
};

}  // namespace docgentest
