// The host flavours' tools as the build engine reaches them: gcc, g++, ar, ranlib, strip and
// objcopy for the GCC flavour, cl, link and lib (or their stand-ins) for the Windows-style
// one. Argument lists come from the flavour's project system through a narrow query
// (HostProjectQueries.h); these objects turn them into steps and read the dependency files
// the compilers leave.
#pragma once

#include "project/build/ToolchainInterface.h"
#include "project/flavours/host/HostProjectQueries.h"

class GCCToolchain final : public ToolchainInterface {
public:
    GCCToolchain(GCCProjectQuery &project, const QString &executableExtension)
        : m_project(project), m_executableExtension(executableExtension)
    {
    }

    QString objectFileExtension() const override { return QStringLiteral(".o"); }
    QString libraryFileExtension() const override { return QStringLiteral(".a"); }
    QString executableFileExtension() const override { return m_executableExtension; }
    // Compile (C, C++, assembly), link and archive; other kinds do nothing.
    void toolCommand(const ToolStep &step, Builder *builder) override;
    // The make-style file the compiler writes beside the object.
    QStringList readDependencies(const QString &baseDirectory, const QString &source,
                                 const QString &objectPath) override;

private:
    GCCProjectQuery &m_project;
    QString m_executableExtension;
};

class CLToolchain final : public ToolchainInterface {
public:
    explicit CLToolchain(CLProjectQuery &project) : m_project(project) {}

    QString objectFileExtension() const override { return QStringLiteral(".obj"); }
    QString libraryFileExtension() const override { return QStringLiteral(".lib"); }
    QString executableFileExtension() const override { return QStringLiteral(".exe"); }
    // Compile (C, C++, assembly), link and archive; other kinds do nothing.
    void toolCommand(const ToolStep &step, Builder *builder) override;
    // The include report the diagnostic parser wrote for the object.
    QStringList readDependencies(const QString &baseDirectory, const QString &source,
                                 const QString &objectPath) override;

private:
    CLProjectQuery &m_project;
};
