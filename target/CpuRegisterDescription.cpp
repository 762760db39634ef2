#include "target/CpuRegisterDescription.h"

#include "core/QXMLDocument.h"
#include "core/XMLNode.h"

#include <QStringList>

CpuRegisterDescription::CpuRegisterDescription(QString installationDirectory)
    : m_path(std::move(installationDirectory) + QStringLiteral("/targets/cpu_registers.xml"))
{
}

CpuRegisterDescription::~CpuRegisterDescription() = default;

QXMLDocument *CpuRegisterDescription::document()
{
    if (!m_document) {
        auto document = std::make_unique<QXMLDocument>();
        if (!document->read(m_path))
            return nullptr;
        m_document = std::move(document);
    }
    return m_document.get();
}

bool registerElementApplies(const XMLElement *element, const std::function<QString(const QString &property)> &projectValue)
{
    if (!element || !element->hasAttribute("property"))
        return true;
    const QString value = projectValue ? projectValue(attributeText(element, "property")) : QString();
    return attributeText(element, "value").split(QLatin1Char(',')).contains(value);
}
