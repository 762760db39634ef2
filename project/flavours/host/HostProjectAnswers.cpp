#include "project/flavours/host/HostProjectAnswers.h"

#include "project/build/ToolchainInterface.h"
#include "project/flavours/host/CLBuildSystem.h"
#include "project/flavours/host/GCCProjectSystem.h"
#include "properties/PropertyClass.h"

// ---- GCC

QString GCCProjectAnswers::stepDirectory(const ToolStep &step)
{
    return m_system.commandDirectory(step.node);
}

QString GCCProjectAnswers::toolPath(const ToolStep &step, const char *tool)
{
    return m_system.toolPath(step.node, step.configuration, tool);
}

bool GCCProjectAnswers::compileArguments(const ToolStep &step, QStringList &arguments, QString &error)
{
    return m_system.compileArguments(step.node, step.configuration, step.kind, step.inputs.value(0), step.output,
                                     arguments, error);
}

QStringList GCCProjectAnswers::linkArguments(const ToolStep &step)
{
    return m_system.linkArguments(step.node, step.configuration, step.output, step.inputs);
}

bool GCCProjectAnswers::acceptCommand(const ToolStep &step, QStringList &arguments, Builder *builder)
{
    return m_system.acceptCommand(step.node, step.configuration, step.kind, arguments, builder);
}

QString GCCProjectAnswers::option(const ToolStep &step, const char *key)
{
    return m_system.value(step.node, key, step.configuration);
}

bool GCCProjectAnswers::optionIsYes(const ToolStep &step, const char *key)
{
    return m_system.is(step.node, key, step.configuration, "Yes");
}

void GCCProjectAnswers::runLinkPatchCommand(const ToolStep &step, Builder *builder)
{
    m_system.runLinkPatchCommand(step.node, step.configuration, step.absoluteOutput, builder);
}

bool GCCProjectAnswers::buildFailed() const
{
    return m_system.buildFailed();
}

bool GCCProjectAnswers::buildTerminated() const
{
    return m_system.buildTerminated();
}

void GCCProjectAnswers::setBuildFailed(bool failed)
{
    m_system.setBuildFailed(failed);
}

// ---- cl, link and lib

QString CLProjectAnswers::stepDirectory(const ToolStep &step)
{
    return m_system.nodeDirectory(m_system.projectOf(step.node));
}

QStringList CLProjectAnswers::compileArguments(const ToolStep &step)
{
    return m_system.compileArguments(step.node, step.configuration, step.kind, step.inputs.value(0), step.output);
}

QStringList CLProjectAnswers::linkArguments(const ToolStep &step, QString &pdbPath)
{
    return m_system.linkArguments(step.node, step.configuration, step.output, step.absoluteOutput, step.inputs,
                                  pdbPath);
}

QStringList CLProjectAnswers::archiveArguments(const ToolStep &step)
{
    return m_system.archiveArguments(step.output, step.inputs);
}

void CLProjectAnswers::handOver(const ToolStep &step, const QString &heading, const QStringList &arguments,
                                Builder *builder)
{
    m_system.handOver(step.node, step.configuration, heading, arguments, step.absoluteOutput, builder);
}

bool CLProjectAnswers::optionIsYes(const ToolStep &step, const char *key)
{
    return m_system.is(step.node, key, step.configuration, "Yes");
}

QString CLProjectAnswers::breakpadSymbolsDirectory(const ToolStep &step)
{
    const PropertyClass *property = m_system.findPropertyClass(QStringLiteral("linker_breakpad_symbols_directory"));
    return property ? m_system.expandMacros(step.node, m_system.propertyValue(step.node, property, step.configuration),
                                            step.configuration)
                    : QString();
}

void CLProjectAnswers::runLinkPatchCommand(const ToolStep &step, Builder *builder)
{
    m_system.runLinkPatchCommand(step.node, step.configuration, step.absoluteOutput, builder);
}

bool CLProjectAnswers::buildFailed() const
{
    return m_system.buildFailed();
}

bool CLProjectAnswers::buildTerminated() const
{
    return m_system.buildTerminated();
}
