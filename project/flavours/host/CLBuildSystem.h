// The project system of projects built into Windows programs with a cl-style compiler, linker
// and librarian: its option catalogue, its command lines and its dependency files.
#pragma once

#include "project/model/StandardProjectSystem.h"

#include <memory>

class Builder;
class CLProjectAnswers;
class CLToolchain;

class CLBuildSystem : public StandardProjectSystem {
    Q_OBJECT

public:
    explicit CLBuildSystem(const QString &projectTemplatesFile, QObject *parent = nullptr);
    // The options description file is given, for programs and tests that keep it elsewhere.
    CLBuildSystem(const QString &projectTemplatesFile, const QString &optionsDescriptionFile,
                  QObject *parent = nullptr);
    ~CLBuildSystem() override;

    QString platformName() const override { return QStringLiteral("W32"); }

    void addLinkerPropertyClasses(ProjectElement *node, const QString &configuration,
                                  PropertyClassList &list) override;

    // This flavour does not preprocess: no path, nothing handed to the builder. So that Tool >
    // Preprocess is not offered as a command that does nothing, no node can be preprocessed.
    QString preprocessCommand(ProjectElement *, const QString &, Builder *) override { return QString(); }
    bool canPreprocess(ProjectElement *, const QString &) override { return false; }
    QStringList preprocessorOptions(ProjectElement *node, const QString &configuration);
    QStringList indexerOptions(ProjectElement *node, const QString &configuration)
    {
        return preprocessorOptions(node, configuration);
    }
    void addCompilerArguments(ProjectElement *node, const QString &configuration, QStringList &arguments) override
    {
        arguments += indexerOptions(node, configuration);
    }

    // The argument lists of the steps, with the tool names as the commands name them ("cl",
    // "link", "lib"); the flavour's steps put the mapped program in front.
    QStringList compileArguments(ProjectElement *node, const QString &configuration, BuildKind kind,
                                 const QString &source, const QString &output);
    QStringList compileArguments(ProjectElement *node, const QString &configuration, int kind,
                                 const QString &source, const QString &output)
    {
        return compileArguments(node, configuration, buildKindFromNumber(kind), source, output);
    }
    // The .pdb path when debug information is linked (empty otherwise).
    QStringList linkArguments(ProjectElement *node, const QString &configuration, const QString &output,
                              const QString &absoluteOutput, const QStringList &inputs, QString &pdbPath);
    QStringList archiveArguments(const QString &output, const QStringList &inputs) const;
    void appendDescribedOptions(const PropertyClassList &described, ProjectElement *node,
                                const QString &configuration, QStringList &arguments);

    // The program and leading arguments that stand for a tool name ("cl", "link", "lib"):
    // the global macro W32_CL, W32_LINK or W32_LIB when defined, else the stand-in from the
    // system's LLVM tools. A bare program name is looked up on the search path; a tool name
    // is never run as itself, since "link" there is a different program.
    QStringList mappedTool(ProjectElement *node, const QString &configuration, const QString &tool);

    bool compilerVersionFlag() const { return m_compilerVersion; }

private:
    // Its answers to the toolchain hand the argument lists over as the flavour does.
    friend class CLProjectAnswers;

    QString value(ProjectElement *node, const char *key, const QString &configuration) const;
    bool is(ProjectElement *node, const char *key, const QString &configuration, const char *text) const;
    QStringList escapedItems(ProjectElement *node, const char *key, const QString &configuration);
    QStringList plainItems(ProjectElement *node, const char *key, const QString &configuration,
                           const QString &prefix);
    void handOver(ProjectElement *node, const QString &configuration, const QString &heading,
                  const QStringList &arguments, const QString &absoluteOutput, Builder *builder);

    QList<PropertyClass *> m_owned;
    bool m_compilerVersion = false;
    // What its toolchain may ask of it, and the extensions, tool steps and include reports the build
    // engine reaches.
    std::unique_ptr<CLProjectAnswers> m_answers;
    std::unique_ptr<CLToolchain> m_tools;
};
