#include "target/gui/KestrumMSP430Debugger.h"

#include "core/ApplicationPaths.h"
#include "core/FilePath.h"
#include "core/XMLDocument.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

KestrumMSP430Debugger::KestrumMSP430Debugger(VobjProgramCache *cache, TargetInterface *target,
                                             TargetIOServer *ioServer, std::function<bool(const QString &)> settingOn)
    : MSP430Debugger(cache, target, ioServer), m_settingOn(std::move(settingOn))
{
}

bool KestrumMSP430Debugger::showLabelsInDisassembly()
{
    return !m_settingOn || m_settingOn(QStringLiteral("Environment/Debugger/Show Labels In Disassembly"));
}

bool KestrumMSP430Debugger::showSourceInDisassembly()
{
    return !m_settingOn || m_settingOn(QStringLiteral("Environment/Debugger/Show Source In Disassembly"));
}

QString KestrumMSP430Debugger::sourceLineText(const FilePath &file, int line)
{
    if (line < 1)
        return QString();
    if (m_lineText)
        return m_lineText(file, line);
    QFile source(file.path());
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    for (int number = 1; !source.atEnd(); ++number) {
        const QByteArray text = source.readLine();
        if (number == line)
            return QString::fromLocal8Bit(text).remove(u'\n');
    }
    return QString();
}

XMLDocument *KestrumMSP430Debugger::cpuRegisterDescription()
{
    auto document = std::make_unique<XMLDocument>();
    const QByteArray path = QFile::encodeName(installationDirectory() + QStringLiteral("/targets/cpu_registers.xml"));
    if (!document->readFile(path.constData()) || !document->rootElement())
        return nullptr;
    return document.release();
}

void KestrumMSP430Debugger::releaseCpuRegisterDescription(XMLDocument *document) { delete document; }

bool KestrumMSP430Debugger::stepUsingHardwareStep()
{
    const PropertyValue *value = environmentSetting(QStringLiteral("Environment/Debugger/Step Using Hardware Step"));
    return value && value->toBool();
}

int KestrumMSP430Debugger::maximumBacktraceCalls()
{
    const PropertyValue *value = environmentSetting(QStringLiteral("Environment/Debugger/Maximum Backtrace Calls"));
    bool ok = false;
    const int calls = value ? value->value().toInt(&ok) : 0;
    return ok && calls > 0 ? calls : 100;
}

bool KestrumMSP430Debugger::elementApplies(const XMLElement *element)
{
    if (!element)
        return false;
    const char *property = element->attribute("property");
    if (!property)
        return true;
    const QString actual = m_projectProperty ? m_projectProperty(QString::fromUtf8(property)) : QString();
    const char *values = element->attribute("value");
    return QString::fromUtf8(values ? values : "").split(QLatin1Char(','), Qt::SkipEmptyParts).contains(actual);
}

MemoryMap *projectRegisterMap(ProjectSystem *system, ProjectElement *project, const QString &configuration)
{
    if (!system || !project)
        return nullptr;
    if (MemoryMap *named = system->memoryMap(project, configuration))
        return named;
    if (const PropertyClass *device = system->findPropertyClass(QStringLiteral("msp430_identify_string"))) {
        const QString name = system->expandedPropertyValue(project, device, configuration).trimmed();
        // A device name is a plain file name: nothing that leaves the targets directory.
        const QString path = installationDirectory() + QStringLiteral("/targets/msp430/") + name + QStringLiteral(".xml");
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && QFileInfo::exists(path))
            if (MemoryMap *map = system->loadMemoryMap(path, QString(), false))
                return map;
    }
    return system->projectMemoryMap(project, configuration);
}
