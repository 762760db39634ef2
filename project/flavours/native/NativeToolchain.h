// The suite's own tools as the build engine reaches them: ".kxo", ".kxa" and ".kxx" files,
// the steps of mccomp, has, mclink (with hex and mclist after it) and mcarch, and the inputs
// an object file records. The argument lists come from the project through its narrow query
// (the native project system's properties and the target's hooks); this object only turns
// them into steps.
#pragma once

#include "project/build/ToolchainInterface.h"

#include <optional>

class NativeProjectQuery;

class NativeToolchain final : public ToolchainInterface {
public:
    explicit NativeToolchain(NativeProjectQuery &project) : m_project(project) {}

    QString objectFileExtension() const override { return QStringLiteral(".kxo"); }
    QString libraryFileExtension() const override { return QStringLiteral(".kxa"); }
    QString executableFileExtension() const override { return QStringLiteral(".kxx"); }
    // Compile (C), assemble, link and archive steps; other kinds add nothing.
    void toolCommand(const ToolStep &step, Builder *builder) override;
    bool commandText(const ToolStep &step, QString &text) override;
    bool stepsNeedNoBuilder() const override { return true; }
    QStringList readDependencies(const QString &baseDirectory, const QString &source,
                                 const QString &objectPath) override;

private:
    // The command of a compile or assemble step, the target's options included: not made (the
    // project's error in error), or refused by the target (which said why through the builder).
    enum class CommandOutcome { Made, NotMade, Refused };
    CommandOutcome compileCommand(const ToolStep &step, Builder *builder, QStringList &arguments, QString &error);
    void emitStep(const ToolStep &step, Builder *builder);

    // A compile step's command as commandText worked it out, for the toolCommand of the same
    // step that follows it: the step generator asks for the text (to compare it with the
    // record) and then for the step, and the arguments are most of a compile step's own cost.
    struct PreparedCompile {
        ToolStep step;
        unsigned revision = 0;
        CommandOutcome made = CommandOutcome::NotMade;
        QStringList arguments;
        QString error;
    };
    std::optional<PreparedCompile> m_prepared;
    bool m_preparing = false;
    NativeProjectQuery &m_project;
};
