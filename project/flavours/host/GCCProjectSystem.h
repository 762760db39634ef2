// The project system of projects built for the workstation with GCC: its option catalogue and
// the argument lists of gcc, g++, ar, ranlib, strip and objcopy, which its GCCToolchain turns
// into the build engine's steps.
#pragma once

#include "project/model/StandardProjectSystem.h"

#include <memory>

class Builder;
class GCCProjectAnswers;
class GCCToolchain;

class GCCProjectSystem : public StandardProjectSystem {
    Q_OBJECT

public:
    // The tool prefix is put in front of every tool name after macro expansion; the
    // toolchain-directory default names the directory that holds the tools themselves.
    GCCProjectSystem(const QString &projectTemplatesFile, const QString &executableExtension,
                     const QStringList &loadFileTypes, const QString &toolPrefix,
                     const QString &toolchainDirectoryDefault, bool linkGroup, bool sectionGC,
                     QObject *parent = nullptr);
    ~GCCProjectSystem() override;

    QString platformName() const override { return QStringLiteral("W32_GCC"); }

    void addCompilerPropertyClasses(ProjectElement *node, const QString &configuration,
                                    PropertyClassList &list) override;
    void addLinkerPropertyClasses(ProjectElement *node, const QString &configuration,
                                  PropertyClassList &list) override;

    // Runs only the preprocessor; returns the file it writes into the intermediate directory.
    QString preprocessCommand(ProjectElement *node, const QString &configuration, Builder *builder) override;
    bool canCheckSyntax(ProjectElement *node, const QString &configuration) override;
    bool supportsSyntaxCheck(ProjectElement *node, const QString &configuration)
    {
        return canCheckSyntax(node, configuration);
    }
    void syntaxCheckCommand(ProjectElement *node, const QString &configuration, Builder *builder) override;
    // The include, define and undefine arguments; a non-empty dependency target adds the
    // dependency-file arguments for it.
    void appendPreprocessorOptions(ProjectElement *node, const QString &configuration,
                                   const QString &dependencyTarget, QStringList &arguments);
    QStringList preprocessorOptions(ProjectElement *node, const QString &configuration);
    QStringList indexerOptions(ProjectElement *node, const QString &configuration)
    {
        return preprocessorOptions(node, configuration);
    }
    void addCompilerArguments(ProjectElement *node, const QString &configuration, QStringList &arguments) override
    {
        arguments += indexerOptions(node, configuration);
    }
    // A hook for derived flavours: a compile or link step is handed to the builder only on true.
    virtual bool acceptCommand(ProjectElement *node, const QString &configuration, BuildKind kind,
                               QStringList &arguments, Builder *builder);
    bool acceptCommand(ProjectElement *node, const QString &configuration, int kind, QStringList &arguments,
                       Builder *builder)
    {
        return acceptCommand(node, configuration, buildKindFromNumber(kind), arguments, builder);
    }

    // Directory part of the target (none when it has none) + "/" + name up to its first ".".
    static QString dependencyFilePath(const QString &dependencyTarget);
    // Intermediate directory + "/" + name up to its last "." + "_PP." + everything after its first ".".
    static QString preprocessedFileName(const QString &source);

    // The tool as directory + "/" + prefix + name.
    QString toolPath(ProjectElement *node, const QString &configuration, const char *tool);
    // The argument lists of the steps, before the builder protocol; false with the error text
    // when an options file cannot be read.
    bool compileArguments(ProjectElement *node, const QString &configuration, BuildKind kind, const QString &source,
                          const QString &output, QStringList &arguments, QString &error);
    bool compileArguments(ProjectElement *node, const QString &configuration, int kind, const QString &source,
                          const QString &output, QStringList &arguments, QString &error)
    {
        return compileArguments(node, configuration, buildKindFromNumber(kind), source, output, arguments, error);
    }
    QStringList linkArguments(ProjectElement *node, const QString &configuration, const QString &output,
                              const QStringList &inputs);

private:
    // Its answers to the toolchain read the options as the argument lists do.
    friend class GCCProjectAnswers;

    QString value(ProjectElement *node, const char *key, const QString &configuration) const;
    bool is(ProjectElement *node, const char *key, const QString &configuration, const char *text) const;
    QStringList escapedItems(ProjectElement *node, const char *key, const QString &configuration);
    QStringList plainItems(ProjectElement *node, const char *key, const QString &configuration,
                           const QString &prefix);
    QString commandDirectory(ProjectElement *node);
    QString sourcePath(ProjectElement *node, const QString &configuration);

    QString m_toolPrefix;
    bool m_linkGroup;
    bool m_sectionGC;
    QList<PropertyClass *> m_owned;
    // What its toolchain may ask of it, and the extensions, tool steps and dependency files the build
    // engine reaches.
    std::unique_ptr<GCCProjectAnswers> m_answers;
    std::unique_ptr<GCCToolchain> m_tools;
};
