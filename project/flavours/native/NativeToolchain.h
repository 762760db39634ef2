// The suite's own tools as the build engine reaches them: ".kxo", ".kxa" and ".kxx" files,
// the steps of mccomp, has, mclink (with hex and mclist after it) and mcarch, and the inputs
// an object file records. The argument lists come from the native project system's
// properties and the target's hooks; this object only turns them into steps.
#pragma once

#include "project/build/ToolchainInterface.h"

class VobjProjectSystem;

class NativeToolchain final : public ToolchainInterface {
public:
    explicit NativeToolchain(VobjProjectSystem &system) : m_system(system) {}

    QString objectFileExtension() const override { return QStringLiteral(".kxo"); }
    QString libraryFileExtension() const override { return QStringLiteral(".kxa"); }
    QString executableFileExtension() const override { return QStringLiteral(".kxx"); }
    // Compile (2), assemble (4), link (7) and archive (8) steps; other kinds add nothing.
    void toolCommand(const ToolStep &step, Builder *builder) override;
    bool commandText(const ToolStep &step, QString &text) override;
    QStringList readDependencies(const QString &baseDirectory, const QString &source,
                                 const QString &objectPath) override;

private:
    VobjProjectSystem &m_system;
};
