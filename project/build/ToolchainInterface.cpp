// The build's side of the toolchain seam: what it answers when a flavour has attached its
// tools, and when none is attached.
#include "project/build/ToolchainInterface.h"

#include "core/PunctuationProvider.h"
#include "project/build/Builder.h"
#include "project/build/ProjectBuild.h"
#include "project/model/ProjectSystem.h"

QString ProjectBuild::objectFileExtension() const
{
    return m_toolchain ? m_toolchain->objectFileExtension() : QString();
}

QString ProjectBuild::libraryFileExtension() const
{
    return m_toolchain ? m_toolchain->libraryFileExtension() : QString();
}

QString ProjectBuild::executableFileExtension() const
{
    return m_toolchain ? m_toolchain->executableFileExtension() : QString();
}

bool ProjectBuild::toolCommandText(ProjectElement *node, const QString &configuration, BuildKind kind,
                                   const QString &output, const QString &absoluteOutput, const QStringList &inputs,
                                   QString &text)
{
    return m_toolchain && m_toolchain->commandText({node, configuration, kind, output, absoluteOutput, inputs}, text);
}

void ProjectBuild::toolCommand(ProjectElement *node, const QString &configuration, BuildKind kind,
                               const QString &output, const QString &absoluteOutput, const QStringList &inputs,
                               Builder *builder)
{
    if (m_toolchain) {
        m_toolchain->toolCommand({node, configuration, kind, output, absoluteOutput, inputs}, builder);
        return;
    }
    // Only a toolchain flavour knows its tools; without one the step cannot succeed.
    m_failed = true;
    const PunctuationProvider &quotes = sharedPunctuationProvider();
    if (builder)
        builder->logError(QStringLiteral("No toolchain builds ")
                          + quotes.singleQuoted(node ? node->displayName() : QString()) + QStringLiteral(" in ")
                          + quotes.singleQuoted(configuration));
}
