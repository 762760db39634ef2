// The project system of the suite's own MSP430 toolchain: the run-time library variant macro,
// the compiler and linker option catalogue and the argument lists of the native tools, which
// its NativeToolchain (extensions, steps, object dependencies) turns into build steps.
#pragma once

#include "project/model/StandardProjectSystem.h"

#include <QList>
#include <QPair>
#include <cstdint>
#include <memory>

class Builder;
class NativeToolchain;
class VobjProjectQuery;

class VobjProjectSystem : public StandardProjectSystem {
    Q_OBJECT

public:
    VobjProjectSystem(const QString &projectTemplatesFile, const QStringList &loadFileTypes,
                      const QString &extraPropertiesPath = QString(), QObject *parent = nullptr);
    ~VobjProjectSystem() override;

    MacroMap macroValues(ProjectElement *node, const QString &configuration) override;

    void addCompilerPropertyClasses(ProjectElement *node, const QString &configuration,
                                    PropertyClassList &list) override;
    void addAssemblerPropertyClasses(ProjectElement *node, const QString &configuration,
                                     PropertyClassList &list) override;
    void addLinkerPropertyClasses(ProjectElement *node, const QString &configuration,
                                  PropertyClassList &list) override;
    void addLibraryPropertyClasses(ProjectElement *node, const QString &configuration,
                                   PropertyClassList &list) override;

    // Runs only the preprocessor on the source node; returns the file it writes.
    QString preprocessCommand(ProjectElement *node, const QString &configuration, Builder *builder) override;

    // Target hooks of the build commands: the subclass appends its code-generation options to
    // a compile, assemble or link command, and a step runs only on true.
    virtual bool addTargetToolOptions(ProjectElement *node, const QString &configuration, BuildKind kind,
                                      QStringList &arguments, Builder *builder) = 0;
    // The same by the kind's number (2 compile, 4 assemble, 7 link).
    bool addTargetToolOptions(ProjectElement *node, const QString &configuration, int kind, QStringList &arguments,
                              Builder *builder)
    {
        return addTargetToolOptions(node, configuration, buildKindFromNumber(kind), arguments, builder);
    }
    // The compiler option a value of build_use_hardware_multiplier asks for ("" for none): "Yes"
    // gives "-mmpy", "Inline" "-mmpyinl". A target that names its multipliers maps its own values.
    virtual QString multiplierOption(const QString &multiplier) const;
    // The target's predefined macros as "-D" arguments.
    virtual void addTargetDefines(ProjectElement *node, const QString &configuration, QStringList &arguments) = 0;
    using StandardProjectSystem::addTargetDefines;

    // The define, undefine and include arguments shared by the preprocess command and the
    // source parsers; system includes take "-J" or "-I".
    QStringList commonPreprocessorOptions(ProjectElement *node, const QString &configuration, bool systemAsJ);
    QStringList preprocessorOptions(ProjectElement *node, const QString &configuration);
    QStringList indexerOptions(ProjectElement *node, const QString &configuration);
    // What the source tools (the editor's libclang queries, external tools) compile with.
    void addCompilerArguments(ProjectElement *node, const QString &configuration, QStringList &arguments) override
    {
        arguments += indexerOptions(node, configuration);
    }
    // The preprocessed file beside the source: base up to the last "." + "_PP." + extension
    // from the first ".".
    static QString preprocessedFilePath(const QString &absoluteSource);

    // ---- Command lines of the native tools. They build argument lists only: the build
    // engine's step wraps them into headings and commands. An error ends the step with
    // nothing run; messages are informative and the step goes on.
    QString toolPath(ProjectElement *node, const QString &configuration, const char *tool);
    QString projectDirectory(ProjectElement *node);
    // Compile a C file or assemble, before the target hook.
    bool compileArguments(ProjectElement *node, const QString &configuration, BuildKind kind, const QString &source,
                          const QString &output, QStringList &arguments, QString &error);
    bool compileArguments(ProjectElement *node, const QString &configuration, int kind, const QString &source,
                          const QString &output, QStringList &arguments, QString &error)
    {
        return compileArguments(node, configuration, buildKindFromNumber(kind), source, output, arguments, error);
    }
    // Link an executable, before the target hook.
    bool linkArguments(ProjectElement *node, const QString &configuration, const QString &output,
                       const QStringList &inputs, QStringList &arguments, QString &error, QStringList &messages);
    // The defines and placement arguments of the memory map and section placement files.
    bool memoryMapArguments(ProjectElement *node, const QString &configuration, QStringList &arguments,
                            QString &error, QStringList &messages);
    QStringList archiveArguments(ProjectElement *node, const QString &configuration, const QString &output,
                                 const QStringList &inputs);
    // The image conversion after a link; empty when the output format asks for none. The
    // file it writes goes to imageFile.
    QStringList imageArguments(ProjectElement *node, const QString &configuration, const QString &output,
                               const QString &fullOutput, QString &imageFile);
    QStringList listingArguments(ProjectElement *node, const QString &configuration, const QString &output,
                                 const QString &fullOutput, QString &listingFile);
    // The preprocess-only command of a source file; returns the file it writes.
    QString preprocessArguments(ProjectElement *node, const QString &configuration, QStringList &arguments);
    // Each ";"-separated item of the raw value with the prefix, macros expanded on request.
    QStringList prefixedOptions(ProjectElement *node, const QString &configuration, const char *key,
                                const QString &prefix, bool expand);
    QStringList expandedList(ProjectElement *node, const QString &configuration, const char *key);

protected:
    PropertyClass *own(const char *key) const;
    PropertyClass *catalogueClass(const char *key) const;
    QString value(ProjectElement *node, const char *key, const QString &configuration) const;

private:
    QList<PropertyClass *> m_owned;
    // What the tools may ask of this project system, and the extensions, tool steps and
    // object dependencies the build engine reaches through them.
    std::unique_ptr<VobjProjectQuery> m_query;
    std::unique_ptr<NativeToolchain> m_tools;
};

// The path as it stands when absolute, else joined to the directory.
QString absolutePathIn(const QString &path, const QString &directory);

// The free stretches of [start, start + size) around the taken (start, size) ranges, in
// address order. Taken ranges are clipped to the range and never move the walk backwards,
// so a free stretch never overlaps a taken one.
using AddressSpan = QPair<std::uint32_t, std::uint32_t>;
void freeRanges(QList<AddressSpan> &result, std::uint32_t start, std::uint32_t size, QList<AddressSpan> taken);

class MemoryMap;
// The linker's segment defines (-D), placements (-T) and load flags (-G) for a memory map,
// the segments of the optional section placement map placed first. The project build and
// mcdriver's device links share it, so both place a device's program alike.
void memoryMapLinkerArguments(MemoryMap &memory, MemoryMap *placement, QStringList &arguments,
                              QStringList &messages);
