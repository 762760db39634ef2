// The installation's CPU-register description "/targets/cpu_registers.xml", read once when
// first asked for, and the condition by which one of its elements applies to a project: a
// `property` the project has and a comma-separated `value` list that names its value exactly.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QXMLDocument;
class XMLElement;

class CpuRegisterDescription {
public:
    explicit CpuRegisterDescription(QString installationDirectory);
    ~CpuRegisterDescription();

    // The document; null while it cannot be read (the next call tries again).
    QXMLDocument *document();

private:
    QString m_path;
    std::unique_ptr<QXMLDocument> m_document;
};

// An element without `property` applies; otherwise the project's value of that property must
// equal one piece of `value` split at ",", untrimmed and case-sensitive.
bool registerElementApplies(const XMLElement *element, const std::function<QString(const QString &property)> &projectValue);
