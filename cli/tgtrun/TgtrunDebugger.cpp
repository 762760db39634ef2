// Source lines for the loader's debugger come straight from the files, since the loader has
// no editor that could hold newer text; register descriptions come from the installation.
#include "cli/tgtrun/TgtrunDebugger.h"

#include "cli/tgtrun/TgtrunLoader.h"
#include "core/XMLDocument.h"

#include <QFile>
#include <memory>

bool TgtrunMSP430Debugger::showLabelsInDisassembly()
{
    return !m_loader || m_loader->showLabels();
}

bool TgtrunMSP430Debugger::showSourceInDisassembly()
{
    return !m_loader || m_loader->showSource();
}

int TgtrunMSP430Debugger::hostLimit1()
{
    return m_loader ? m_loader->disassemblyBytesBefore() : 0;
}

int TgtrunMSP430Debugger::hostLimit2()
{
    return m_loader ? m_loader->disassemblyBytesAfter() : 0;
}

QString TgtrunMSP430Debugger::sourceLineText(const FilePath &file, int line)
{
    if (m_loader)
        return m_loader->sourceLine(file, line);
    if (line < 1)
        return QString();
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

XMLDocument *TgtrunMSP430Debugger::cpuRegisterDescription()
{
    // Without an installation the path would name a file at the root of the file system.
    if (m_installationDirectory.isEmpty())
        return nullptr;
    auto document = std::make_unique<XMLDocument>();
    const QByteArray path = QFile::encodeName(m_installationDirectory + QStringLiteral("/targets/cpu_registers.xml"));
    if (!document->readFile(path.constData()) || !document->rootElement())
        return nullptr;
    return document.release();
}

void TgtrunMSP430Debugger::releaseCpuRegisterDescription(XMLDocument *document)
{
    delete document;
}

bool TgtrunMSP430Debugger::elementApplies(const XMLElement *element)
{
    if (!element)
        return false;
    const char *property = element->attribute("property");
    if (!property)
        return true;
    const QString actual =
        m_project.propertyValue ? m_project.propertyValue(QString::fromUtf8(property)) : QString();
    const char *values = element->attribute("value");
    return QString::fromUtf8(values ? values : "").split(u',').contains(actual);
}

MemoryMap *TgtrunMSP430Debugger::memoryMap()
{
    return m_project.memoryMap ? m_project.memoryMap() : nullptr;
}
