#include "project/flavours/native/VobjProjectQuery.h"

#include "project/build/ToolchainInterface.h"
#include "project/flavours/native/VobjProjectSystem.h"

QString VobjProjectQuery::stepDirectory(const ToolStep &step)
{
    return m_system.projectDirectory(step.node);
}

bool VobjProjectQuery::compileArguments(const ToolStep &step, QStringList &arguments, QString &error)
{
    return m_system.compileArguments(step.node, step.configuration, step.kind, step.inputs.value(0), step.output,
                                     arguments, error);
}

bool VobjProjectQuery::linkArguments(const ToolStep &step, QStringList &arguments, QString &error,
                                     QStringList &messages)
{
    return m_system.linkArguments(step.node, step.configuration, step.output, step.inputs, arguments, error,
                                  messages);
}

bool VobjProjectQuery::addTargetOptions(const ToolStep &step, QStringList &arguments, Builder *builder)
{
    return m_system.addTargetToolOptions(step.node, step.configuration, step.kind, arguments, builder);
}

QStringList VobjProjectQuery::archiveArguments(const ToolStep &step)
{
    return m_system.archiveArguments(step.node, step.configuration, step.output, step.inputs);
}

QStringList VobjProjectQuery::imageArguments(const ToolStep &step, QString &file)
{
    return m_system.imageArguments(step.node, step.configuration, step.output, step.absoluteOutput, file);
}

QStringList VobjProjectQuery::listingArguments(const ToolStep &step, QString &file)
{
    return m_system.listingArguments(step.node, step.configuration, step.output, step.absoluteOutput, file);
}

void VobjProjectQuery::runLinkPatchCommand(const ToolStep &step, Builder *builder)
{
    m_system.runLinkPatchCommand(step.node, step.configuration, step.absoluteOutput, builder);
}

bool VobjProjectQuery::buildFailed() const
{
    return m_system.buildFailed();
}

bool VobjProjectQuery::buildTerminated() const
{
    return m_system.buildTerminated();
}

void VobjProjectQuery::setBuildFailed(bool failed)
{
    m_system.setBuildFailed(failed);
}

unsigned VobjProjectQuery::propertyRevision() const
{
    return m_system.propertyRevision();
}
