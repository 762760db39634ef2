// The project system's side of the toolchain seam: what it answers when a flavour has
// attached its tools, and when none is attached.
#include "project/build/ToolchainInterface.h"

#include "core/PunctuationProvider.h"
#include "project/build/Builder.h"
#include "project/model/ProjectSystem.h"

QString ProjectSystem::objectFileExtension() const
{
    return m_toolchain ? m_toolchain->objectFileExtension() : QString();
}

QString ProjectSystem::libraryFileExtension() const
{
    return m_toolchain ? m_toolchain->libraryFileExtension() : QString();
}

QString ProjectSystem::executableFileExtension() const
{
    return m_toolchain ? m_toolchain->executableFileExtension() : QString();
}

bool ProjectSystem::toolCommandText(ProjectElement *node, const QString &configuration, int kind,
                                    const QString &output, const QString &absoluteOutput, const QStringList &inputs,
                                    QString &text)
{
    return m_toolchain && m_toolchain->commandText({node, configuration, kind, output, absoluteOutput, inputs}, text);
}

void ProjectSystem::toolCommand(ProjectElement *node, const QString &configuration, int kind, const QString &output,
                                const QString &absoluteOutput, const QStringList &inputs, Builder *builder)
{
    if (m_toolchain) {
        m_toolchain->toolCommand({node, configuration, kind, output, absoluteOutput, inputs}, builder);
        return;
    }
    // Only a toolchain flavour knows its tools; without one the step cannot succeed.
    setBuildFailed(true);
    const PunctuationProvider &quotes = sharedPunctuationProvider();
    if (builder)
        builder->logError(QStringLiteral("No toolchain builds ")
                          + quotes.singleQuoted(node ? node->displayName() : QString()) + QStringLiteral(" in ")
                          + quotes.singleQuoted(configuration));
}
