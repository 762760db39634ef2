// How the native toolchain's steps are emitted: the argument lists the project answers (after
// the target's options) wrapped in the builder's groups, the image and listing after a
// link, and the object's recorded dependencies.
#include "project/flavours/native/NativeToolchain.h"

#include "objfile/VobjDependencies.h"
#include "project/build/Builder.h"
#include "project/flavours/native/NativeProjectQuery.h"
#include "project/model/ProjectElement.h"

#include <QFileInfo>

namespace {

bool sameStep(const ToolStep &a, const ToolStep &b)
{
    return a.node == b.node && a.kind == b.kind && a.configuration == b.configuration && a.output == b.output
        && a.absoluteOutput == b.absoluteOutput && a.inputs == b.inputs;
}

// Collects the command lines of commandText and counts what else it is told: a command the
// target's hook said anything about is worked out again for the real builder, which must
// hear it too.
class CommandCollector final : public ExportBuilder {
public:
    void logError(const QString &text) override
    {
        ++told;
        ExportBuilder::logError(text);
    }
    void logWarning(const QString &) override { ++told; }
    void logMessage(const QString &) override { ++told; }
    void logUpToDate(const QString &) override { ++told; }
    void logStatus(const QString &) override { ++told; }
    int heard() const { return told + int(lines().size()); }

    int told = 0;
};

}  // namespace

NativeToolchain::CommandOutcome NativeToolchain::compileCommand(const ToolStep &step, Builder *builder,
                                                               QStringList &arguments, QString &error)
{
    std::optional<PreparedCompile> prepared;
    prepared.swap(m_prepared);
    if (!m_preparing && prepared && sameStep(prepared->step, step)
        && prepared->revision == m_project.propertyRevision()) {
        arguments = prepared->arguments;
        error = prepared->error;
        return prepared->made;
    }
    auto keep = [&](CommandOutcome made) {
        if (m_preparing)
            m_prepared = PreparedCompile{step, m_project.propertyRevision(), made, arguments, error};
        return made;
    };
    if (!m_project.compileArguments(step, arguments, error))
        return keep(CommandOutcome::NotMade);
    auto *collector = m_preparing ? static_cast<CommandCollector *>(builder) : nullptr;
    const int heard = collector ? collector->heard() : 0;
    if (!m_project.addTargetOptions(step, arguments, builder))
        return CommandOutcome::Refused;
    if (collector && collector->heard() != heard)
        return CommandOutcome::Made;
    return keep(CommandOutcome::Made);
}

void NativeToolchain::toolCommand(const ToolStep &step, Builder *builder)
{
    emitStep(step, builder);
    m_prepared.reset();
}

void NativeToolchain::emitStep(const ToolStep &step, Builder *builder)
{
    if (!builder)
        return;
    ProjectElement *node = step.node;
    const QString &configuration = step.configuration;
    const BuildKind kind = step.kind;
    const QString &output = step.output;
    NativeProjectQuery &project = m_project;
    const QString directory = project.stepDirectory(step);
    QStringList arguments;
    QString error;
    if (kind == BuildKind::CompileC || kind == BuildKind::Assemble) {
        const CommandOutcome made = compileCommand(step, builder, arguments, error);
        if (made == CommandOutcome::Refused)
            return;  // the target has said why through the builder
        if (made == CommandOutcome::NotMade) {
            builder->logError(error);
            project.setBuildFailed(true);  // a step that cannot be made has failed, as a tool that fails
            return;
        }
        builder->beginStep(node,
                           (kind == BuildKind::CompileC ? QStringLiteral("Compiling ")
                                                        : QStringLiteral("Assembling "))
                               + builder->singleQuoted(node->displayName()),
                           configuration, 0);
        builder->runCommand(directory, arguments, step.absoluteOutput);
        builder->endStep(node, configuration);
    } else if (kind == BuildKind::Link) {
        QStringList messages;
        const bool ok = project.linkArguments(step, arguments, error, messages);
        for (const QString &message : std::as_const(messages))
            builder->logMessage(message);
        if (!ok) {
            builder->logError(error);
            project.setBuildFailed(true);
            return;
        }
        if (!project.addTargetOptions(step, arguments, builder))
            return;
        builder->beginStep(node, QStringLiteral("Linking ") + builder->singleQuoted(QFileInfo(output).fileName()),
                           configuration, 0);
        QString image;
        const QStringList conversion = project.imageArguments(step, image);
        // The image of an earlier build must not outlive a link that fails: beside no
        // executable it would pass for this build's program.
        if (!conversion.isEmpty())
            builder->runCommand(directory, {QStringLiteral("filedelete"), image}, QString());
        builder->runCommand(directory, arguments, step.absoluteOutput);
        project.runLinkPatchCommand(step, builder);
        if (!project.buildFailed() && !project.buildTerminated()) {
            if (!conversion.isEmpty())
                builder->runCommand(directory, conversion, image);
        }
        if (!project.buildFailed() && !project.buildTerminated()) {
            QString listing;
            const QStringList lister = project.listingArguments(step, listing);
            if (!lister.isEmpty())
                builder->runCommand(directory, lister, listing);
        }
        builder->endStep(node, configuration);
    } else if (kind == BuildKind::Archive) {
        builder->beginStep(node, QStringLiteral("Archiving ") + builder->singleQuoted(QFileInfo(output).fileName()),
                           configuration, 0);
        builder->runCommand(directory, project.archiveArguments(step), step.absoluteOutput);
        builder->endStep(node, configuration);
    }
}

bool NativeToolchain::commandText(const ToolStep &step, QString &text)
{
    // The step is emitted to a builder that only collects: what it would run is what it
    // records. A step that cannot be made says so in the text, which no recorded run has.
    CommandCollector collector;
    const bool failed = m_project.buildFailed();
    m_prepared.reset();
    {
        // While it is set, the builder compileCommand is handed is taken for the collector.
        struct Preparing {
            bool &flag;
            ~Preparing() { flag = false; }
        } preparing{m_preparing};
        m_preparing = true;
        emitStep(step, &collector);
    }
    m_project.setBuildFailed(failed);
    text = collector.lines().join(QLatin1Char('\n')) + QLatin1Char('\n');
    return true;
}

QStringList NativeToolchain::readDependencies(const QString &, const QString &, const QString &objectPath)
{
    QStringList result;
    for (const std::string &entry : vobjReadDependencies(objectPath.toStdString()))
        if (!entry.empty())
            result.append(QString::fromStdString(entry));
    return result;
}
