// Host answers over the environment settings and the installation's files; without a
// settings object the catalogue's defaults apply, so console hosts behave like a fresh IDE.
#include "debugger/KestWindowDebuggerHelperFunctions.h"

#include "core/ApplicationPaths.h"
#include "core/XMLDocument.h"
#include "properties/EnvironmentSettings.h"

#include <QFile>

KestWindowDebuggerHelperFunctions::KestWindowDebuggerHelperFunctions() = default;

KestWindowDebuggerHelperFunctions::~KestWindowDebuggerHelperFunctions() = default;

bool KestWindowDebuggerHelperFunctions::showLabelsInDisassembly()
{
    return environmentSettingFlag(EnvironmentSettings::DebuggerDisassemblyShowLabels, true);
}

bool KestWindowDebuggerHelperFunctions::showSourceInDisassembly()
{
    return environmentSettingFlag(EnvironmentSettings::DebuggerDisassemblyShowSource, true);
}

bool KestWindowDebuggerHelperFunctions::stepUsingHardwareStep()
{
    return environmentSettingFlag(EnvironmentSettings::DebuggerStepUsingHardwareStep, false);
}

int KestWindowDebuggerHelperFunctions::maximumBacktraceCalls()
{
    return environmentSettingText(EnvironmentSettings::DebuggerMaximumBacktraceCalls, "100").toInt();
}

QString KestWindowDebuggerHelperFunctions::sourceLineText(const FilePath &file, int line)
{
    if (!m_sourceRead || file.path() != m_sourcePath) {
        m_sourcePath = file.path();
        m_sourceRead = true;
        m_sourceLines.clear();
        QFile source(file.path());
        if (source.open(QIODevice::ReadOnly)) {
            QString text = QString::fromUtf8(source.readAll());
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            m_sourceLines = text.split(QLatin1Char('\n'));
        }
    }
    return line >= 1 && line <= m_sourceLines.size() ? m_sourceLines.at(line - 1) : QString();
}

XMLDocument *KestWindowDebuggerHelperFunctions::cpuRegisterDescription()
{
    if (!m_cpuDescriptionRead) {
        m_cpuDescriptionRead = true;
        const QString directory = m_installationDirectory.isEmpty() ? installationDirectory() : m_installationDirectory;
        auto document = std::make_unique<XMLDocument>();
        const QByteArray path = QFile::encodeName(directory + QStringLiteral("/targets/cpu_registers.xml"));
        if (document->readFile(path.constData()) && document->rootElement())
            m_cpuDescription = std::move(document);
    }
    return m_cpuDescription.get();
}

void KestWindowDebuggerHelperFunctions::releaseCpuRegisterDescription(XMLDocument *)
{
    // The document is read once per run and stays with the host.
}

bool KestWindowDebuggerHelperFunctions::elementApplies(const XMLElement *element)
{
    const char *property = element ? element->attribute("property") : nullptr;
    if (!element)
        return false;
    if (!property)
        return true;
    const QString actual = targetPropertyValue(QString::fromUtf8(property));
    const char *values = element->attribute("value");
    return QString::fromUtf8(values ? values : "").split(QLatin1Char(',')).contains(actual);
}

QString KestWindowDebuggerHelperFunctions::targetPropertyValue(const QString &)
{
    return QString();
}
