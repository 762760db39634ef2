// The suite's own tools as the build engine reaches them: ".kxo", ".kxa" and ".kxx" files,
// the steps of mccomp, has, mclink (with hex and mclist after it) and mcarch, and the inputs
// an object file records. The argument lists come from the project through its narrow query
// (the native project system's properties and the target's hooks); this object only turns
// them into steps.
#pragma once

#include "project/build/ToolchainInterface.h"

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
    NativeProjectQuery &m_project;
};
