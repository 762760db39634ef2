// The project system every toolchain flavour derives from: the build property catalogue, the
// build-kind sets behind the up-to-date test, the property lists the editors show per node and
// the support operations the flavours call while they build command lines.
#pragma once

#include "project/build/BuildKind.h"
#include "project/model/ProjectSystem.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <array>

class Builder;
class Idler;
class PropertyValueGroupFile;

class StandardProjectSystem : public ProjectSystem {
    Q_OBJECT

public:
    static constexpr int buildKindCount = ::buildKindCount;
    static constexpr int additionalLoadFileCount = 4;

    // The load-file type names follow "Detect" in the load-file type properties; an empty
    // extra-properties path means there is no such file.
    StandardProjectSystem(const QString &projectTemplatesFile, const QStringList &loadFileTypes,
                          const QString &extraPropertiesPath, QObject *parent = nullptr);
    ~StandardProjectSystem() override;

    // ---- Build kinds. The number forms take the kinds as the catalogue's tables write them
    // (0 to 10; others are ignored or answer false).
    void addBuildKindProperty(const PropertyClass *propertyClass, int kind);
    void addBuildKindProperty(const PropertyClass *propertyClass, BuildKind kind)
    {
        addBuildKindProperty(propertyClass, buildKindNumber(kind));
    }
    bool isKindProperty(const PropertyClass *propertyClass, int kind) const;
    bool isKindProperty(const PropertyClass *propertyClass, BuildKind kind) const
    {
        return isKindProperty(propertyClass, buildKindNumber(kind));
    }
    bool isBuildKindProperty(const PropertyClass *propertyClass, int kind) const
    {
        return isKindProperty(propertyClass, kind);
    }
    bool isBuildKindProperty(const PropertyClass *propertyClass, BuildKind kind) const
    {
        return isKindProperty(propertyClass, kind);
    }
    const QSet<const PropertyClass *> &buildKindProperties(int kind) const;
    const QSet<const PropertyClass *> &buildKindProperties(BuildKind kind) const
    {
        return buildKindProperties(buildKindNumber(kind));
    }

    // ---- The build catalogue.
    const PropertyClassList &extraCompilerProperties() const { return m_extraCompilerProperties; }
    const PropertyClassList &extraLinkerProperties() const { return m_extraLinkerProperties; }
    const PropertyClassList &targetPropertyClasses() const { return m_targetPropertyClasses; }
    // The target layer's classes stay its own; a key already listed is not added twice.
    void addTargetPropertyClass(PropertyClass *propertyClass);
    void removeTargetPropertyClass(PropertyClass *propertyClass);
    // Keys of the family carry no digit for n = 0.
    PropertyClass *additionalLoadFileClass(int n) const { return m_loadFile.at(n); }
    PropertyClass *additionalLoadFileAddressClass(int n) const { return m_loadFileAddress.at(n); }
    PropertyClass *additionalLoadFileTypeClass(int n) const { return m_loadFileType.at(n); }
    // One line per catalogue class: key, type, default, page, group, order, flags and the
    // build kinds, tab-separated; for checking the catalogue against its description.
    QString catalogueTable() const;

    // ---- Property lists of the editors.
    PropertyValueList *propertyClasses(ProjectElement *node, const QString &configuration) override;
    virtual void addCompilerPropertyClasses(ProjectElement *node, const QString &configuration,
                                            PropertyClassList &list);
    virtual void addCppPropertyClasses(ProjectElement *node, const QString &configuration, PropertyClassList &list);
    virtual void addAssemblerPropertyClasses(ProjectElement *node, const QString &configuration,
                                             PropertyClassList &list);
    virtual void addLinkerPropertyClasses(ProjectElement *node, const QString &configuration,
                                          PropertyClassList &list);
    virtual void addLibraryPropertyClasses(ProjectElement *node, const QString &configuration,
                                           PropertyClassList &list);
    virtual void addProjectPropertyClasses(ProjectElement *node, const QString &configuration,
                                           PropertyClassList &list, const QString &projectType);
    virtual void addSolutionPropertyClasses(ProjectElement *node, const QString &configuration,
                                            PropertyClassList &list);
    virtual void addDebuggerPropertyClasses(ProjectElement *node, const QString &configuration,
                                            PropertyClassList &list);
    virtual void addExternalBuildPropertyClasses(ProjectElement *node, const QString &configuration,
                                                 PropertyClassList &list);
    void addCommonCompilePropertyClasses(ProjectElement *node, const QString &configuration, PropertyClassList &list);
    QString projectType(ProjectElement *node, const QString &configuration) const;
    // The stored file type, else the one remembered on the node, else one by extension.
    virtual QString fileType(ProjectElement *node, const QString &configuration);
    QList<ProjectElement *> indexableSourceFiles(ProjectElement *project, const QString &configuration);

    // ---- Toolchain support.
    virtual QString resolveIncludeFile(const QString &directory, const QString &name, ProjectElement *node,
                                       const QString &configuration);
    QString searchIncludeDirectories(const QString &base, const QString &nodeDirectory, const QString &name,
                                     const QStringList &directories) const;
    QString intermediateDirectory(ProjectElement *node, const QString &configuration);
    QString intermediateFilePath(ProjectElement *node, const QString &configuration, const QString &fileName);
    PropertyValueGroupFile *propertyGroupsFile(ProjectElement *node, const QString &configuration);
    void addGroupIncludeOptions(ProjectElement *node, const QString &configuration, QStringList &list);
    void addTargetDefines(ProjectElement *node, const QString &configuration, QStringList &list,
                          bool withTargetProcessor);
    void addVersionDefines(QStringList &list) const;
    void flattenPropertyGroups(ProjectElement *node);
    static bool readOptionsFile(const QString &path, QStringList &list);
    QString printfLibraryVariant(ProjectElement *node, const QString &configuration) const;
    QString scanfLibraryVariant(ProjectElement *node, const QString &configuration) const;

    // ---- Build kinds and file types (BuildKinds.cpp).
    BuildKind nodeBuildKind(ProjectElement *node, const QString &configuration);
    virtual bool isExecutable(ProjectElement *project, const QString &configuration);
    virtual bool canPreprocess(ProjectElement *node, const QString &configuration);
    // Runs the flavour's preprocessor on the file through the builder and answers the output
    // file's path; empty when the flavour has none or nothing was produced.
    virtual QString preprocessCommand(ProjectElement *node, const QString &configuration, Builder *builder);
    virtual bool canCompile(ProjectElement *node, const QString &configuration);
    int countBuildSteps(ProjectElement *node, const QString &configuration, unsigned flags) override;
    bool isUnityBuildFolder(ProjectElement *node, const QString &configuration, unsigned flags) override;
    virtual QString nodeOutputPath(ProjectElement *node, const QString &configuration, bool absolute);
    // The absolute object file of a folder built as one unity file (empty for any other folder,
    // or with BuildFlags::DisableUnity): the folder is named after its unity file as its build
    // names it, so the object is found before the first build of the loaded tree too.
    QString unityFolderOutputPath(ProjectElement *folder, const QString &configuration, unsigned flags);
    // During a run of build steps each file's output path is worked out once: the archive and
    // link steps list every object after each compile has named its own.
    void beginBuildRun() override;
    void endBuildRun() override;
    virtual void outputFiles(ProjectElement *node, const QString &configuration, QStringList &list);
    virtual void stepInputs(ProjectElement *node, const QString &configuration, unsigned flags, QStringList &list);
    QStringList sourceDependencies(ProjectElement *node, const QString &configuration) override;
    virtual QStringList additionalLinkInputs(ProjectElement *node, const QString &configuration);
    ProjectElement *findFileOfType(ProjectElement *node, const QString &configuration, const QString &type);

    // ---- Build step generation (BuildSteps.cpp, ProjectBuildSteps.cpp).
    bool generateBuild(ProjectElement *node, const QString &configuration, Builder *builder, Idler *idler,
                       unsigned flags) override;
    // The absolute directory outputs, inputs and external commands of the node's project use.
    QString projectBaseDirectory(ProjectElement *node);
    QString outputFilePath(BuildKind kind, ProjectElement *node, const QString &configuration, bool absolute);
    QString outputFilePath(int kind, ProjectElement *node, const QString &configuration, bool absolute)
    {
        return outputFilePath(buildKindFromNumber(kind), node, configuration, absolute);
    }
    QStringList optionList(const QString &prefix, ProjectElement *node, const PropertyClass *property,
                           const QString &configuration, bool escaped, bool expand, bool quote);
    QStringList expandListMacros(ProjectElement *node, const QStringList &list, const QString &configuration);
    void removeOutputFile(const QString &path, bool quiet, Builder *builder);
    // Unity lists: files whose name matches an exclude pattern (whole name) build on their own.
    void collectUnityFiles(ProjectElement *first, const QString &configuration, const QStringList &patterns,
                           QList<ProjectElement *> &included, QList<ProjectElement *> &excluded);
    void collectObjectFiles(ProjectElement *first, const QString &configuration, QStringList &list, bool absolute,
                            unsigned flags);
    void collectInputFileNames(ProjectElement *first, const QString &configuration, QStringList &list);
    // What a link makes besides the executable: the additional output and the map.
    QStringList linkOtherOutputs(ProjectElement *node, const QString &configuration, const QString &path);
    void removeExecutableOutputs(ProjectElement *node, const QString &configuration, const QString &path,
                                 bool quiet, Builder *builder);
    // Runs the project's link patch command inside the link step a flavour has opened.
    void runLinkPatchCommand(ProjectElement *node, const QString &configuration, const QString &path,
                             Builder *builder);
    // Object path -> the files it was built from, kept while the object stays up to date.
    QHash<QString, QStringList> dependencyCache;

    // ---- Up-to-date tests (UpToDate.cpp). Times are whole seconds since the epoch.
    bool checkFileExists(const QString &directory, const QString &name, QString &absolutePath, qint64 &time,
                         Builder *builder, bool quiet);
    bool inputsOlderThan(const QString &directory, const QString &outputName, qint64 outputTime,
                         const QStringList &inputs, Builder *builder, bool quiet);
    virtual bool isUpToDate(ProjectElement *node, const QString &configuration, qint64 outputTime, BuildKind kind,
                            Builder *builder, bool quiet);
    bool isUpToDate(ProjectElement *node, const QString &configuration, qint64 outputTime, int kind,
                    Builder *builder, bool quiet)
    {
        return isUpToDate(node, configuration, outputTime, buildKindFromNumber(kind), builder, quiet);
    }
    bool optionsFileUnchanged(ProjectElement *node, const QString &configuration, qint64 outputTime,
                              const PropertyClass *property, Builder *builder, bool quiet);
    bool additionalOutputExists(ProjectElement *node, const QString &configuration, const QString &executable,
                                Builder *builder, bool quiet);
    bool mapFileExists(ProjectElement *node, const QString &configuration, const QString &executable,
                       Builder *builder, bool quiet);
    virtual QStringList readDependencies(const QString &baseDirectory, const QString &source,
                                         const QString &objectPath);
    // ---- Command-line records (CommandRecord.cpp). An output's record keeps the command
    // lines that made it, so that a hand-edited solution, whose property changes no session
    // saw, still makes the outputs it changes out of date.
    static QString commandRecordPath(const QString &absoluteOutput);
    // True when the record of the output holds exactly the text; a missing record counts
    // as a different command line.
    bool commandLinesUnchanged(const QString &outputName, const QString &absoluteOutput, const QString &text,
                               Builder *builder, bool quiet);

protected:
    // Creates the catalogue rows of the compiler, linker, general and debugging pages, the
    // extra classes of the extra-properties file and the build-step macro descriptions.
    void defineBuildCatalogue(const QStringList &loadFileTypes, const QString &extraPropertiesPath);

private:
    struct KeptOutput {
        BuildKind kind = BuildKind::None;
        QString path;      // as the steps name it
        QString absolute;  // made when first asked for
        bool haveAbsolute = false;
    };
    struct KeptOutputs {
        int depth = 0;
        unsigned revision = 0;
        QHash<QPair<ProjectElement *, QString>, KeptOutput> nodes;
    } m_outputs;
    KeptOutput &keptOutput(BuildKind kind, ProjectElement *node, const QString &configuration);

    PropertyClass *cls(const char *key) const;
    QString value(ProjectElement *node, const char *key, const QString &configuration) const;
    QString expanded(ProjectElement *node, const char *key, const QString &configuration);
    QString expandedWith(ProjectElement *node, const char *key, const QString &configuration, const MacroMap &macros);
    bool compileStep(BuildKind kind, ProjectElement *node, const QString &configuration, Builder *builder, Idler *idler,
                     unsigned flags, bool rebuild);
    bool unityFolder(ProjectElement *node, const QString &configuration, Builder *builder, Idler *idler,
                     unsigned flags, bool &rebuild);
    // The objects file (or the $(Objects) list) and target paths of an external link or archive
    // command; false, with the build failed, when the objects file cannot be written.
    bool externalObjectsMacros(ProjectElement *node, const QString &configuration, const QString &base,
                               const QStringList &inputs, const QString &absOut, const QString &out,
                               Builder *builder, MacroMap &macros);
    bool linkStep(ProjectElement *node, const QString &configuration, Builder *builder, Idler *idler,
                  unsigned flags, bool rebuild);
    bool archiveStep(ProjectElement *node, const QString &configuration, Builder *builder, Idler *idler,
                     unsigned flags, bool rebuild);
    bool externalBuildStep(ProjectElement *node, const QString &configuration, Builder *builder, unsigned flags);
    bool stageStep(ProjectElement *node, const QString &configuration, Builder *builder, Idler *idler,
                   unsigned flags, bool rebuild);
    bool combineStep(ProjectElement *node, const QString &configuration, Builder *builder, Idler *idler,
                     unsigned flags, bool rebuild);
    QStringList unityPatterns(ProjectElement *folder, const QString &configuration) const;
    void appendOnce(PropertyClassList &list, const char *key) const;
    void readExtraProperties(const QString &path);
    QStringList includeEntries(ProjectElement *node, const QString &configuration, const char *key);

    std::array<QSet<const PropertyClass *>, buildKindCount> m_buildKindProperties;
    PropertyClassList m_extraCompilerProperties;
    PropertyClassList m_extraLinkerProperties;
    PropertyClassList m_targetPropertyClasses;
    std::array<PropertyClass *, additionalLoadFileCount> m_loadFile{};
    std::array<PropertyClass *, additionalLoadFileCount> m_loadFileAddress{};
    std::array<PropertyClass *, additionalLoadFileCount> m_loadFileType{};
};

// Build text files (unity and objects files): LF line ends, replaced through a temporary file.
bool writeBuildTextFile(const QString &path, const QByteArray &text);
// One double-quoted name a line.
bool writeObjectsFile(const QString &path, const QStringList &list);
// Replaces every occurrence of the old text in every attribute value of the node, without
// marking it modified.
void replaceInAttributeValues(ProjectElement *node, const QString &oldText, const QString &newText);
// The text form of typed values in session files: string lists one entry a line, booleans
// "true"/"false", everything else in its own text form.
QVariant variantFromText(QMetaType type, const QString &text);
QString variantToText(const QVariant &value);
