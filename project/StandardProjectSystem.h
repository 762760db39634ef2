// The project system every toolchain flavour derives from: the build property catalogue, the
// build-kind sets behind the up-to-date test, the property lists the editors show per node and
// the support operations the flavours call while they build command lines.
#pragma once

#include "project/ProjectSystem.h"

#include <QSet>
#include <QVariant>
#include <array>

class PropertyValueGroupFile;

class StandardProjectSystem : public ProjectSystem {
    Q_OBJECT

public:
    static constexpr int buildKindCount = 11;
    static constexpr int additionalLoadFileCount = 4;

    // The load-file type names follow "Detect" in the load-file type properties; an empty
    // extra-properties path means there is no such file.
    StandardProjectSystem(const QString &projectTemplatesFile, const QStringList &loadFileTypes,
                          const QString &extraPropertiesPath, QObject *parent = nullptr);
    ~StandardProjectSystem() override;

    // ---- Build kinds.
    void addBuildKindProperty(const PropertyClass *propertyClass, int kind);
    bool isKindProperty(const PropertyClass *propertyClass, int kind) const;
    bool isBuildKindProperty(const PropertyClass *propertyClass, int kind) const
    {
        return isKindProperty(propertyClass, kind);
    }
    const QSet<const PropertyClass *> &buildKindProperties(int kind) const;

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
    void flattenPropertyGroups(ProjectElement *project);
    static bool readOptionsFile(const QString &path, QStringList &list);
    QString printfLibraryVariant(ProjectElement *node, const QString &configuration) const;
    QString scanfLibraryVariant(ProjectElement *node, const QString &configuration) const;

protected:
    // Creates the catalogue rows of the compiler, linker, general and debugging pages, the
    // extra classes of the extra-properties file and the build-step macro descriptions.
    void defineBuildCatalogue(const QStringList &loadFileTypes, const QString &extraPropertiesPath);

private:
    PropertyClass *cls(const char *key) const;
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

// Replaces every occurrence of the old text in every attribute value of the node, without
// marking it modified.
void replaceInAttributeValues(ProjectElement *node, const QString &oldText, const QString &newText);
// The text form of typed values in session files: string lists one entry a line, booleans
// "true"/"false", everything else in its own text form.
QVariant variantFromText(QMetaType type, const QString &text);
QString variantToText(const QVariant &value);
