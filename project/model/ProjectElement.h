// One node of an open solution: solution, configuration, project, folder or file, with its
// attributes, its configuration children by name and the cached location of its file.
#pragma once

#include "core/FilePath.h"
#include "core/XMLNode.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class ProjectElement;
class ProjectSystem;

// The configuration whose values every other configuration inherits.
inline const QString &commonConfigurationName()
{
    static const QString name = QStringLiteral("Common");
    return name;
}

// One place that gave a looked-up property value its text; the closing record of a lookup
// that found nothing stored has no node, no configuration and the class default.
struct PropertyValueOrigin {
    QString text;
    QString configuration;
    ProjectElement *node = nullptr;
};

class PropertyValueOriginList : public QList<PropertyValueOrigin> {
public:
    void append(ProjectElement *node, const QString &configuration, const QString &text)
    {
        QList<PropertyValueOrigin>::append(PropertyValueOrigin{text, configuration, node});
    }
};

class ProjectElement : public XMLElement {
public:
    enum Kind { NoKind = -1, Solution = 0, Configuration = 1, Project = 2, Folder = 3, File = 4 };

    explicit ProjectElement(const QString &tag);
    // Same kind, shared attribute map; no children, indexes or cached state.
    ProjectElement(const ProjectElement &other);
    ~ProjectElement() override;

    static int kindOfTag(const QString &tag);
    static QString tagOfKind(int kind);

    int elementKind() const { return m_kind; }
    bool isKind(int kind) const { return m_kind == kind; }
    QString tagName() const { return tagOfKind(m_kind); }
    // The tag the node was read or made with; for a node of no kind the only record of it.
    QString originalTag() const { return QString::fromUtf8(value()); }
    QString kindLabel() const;

    ProjectElement *parentElement() const;
    ProjectElement *firstChildElement() const;
    ProjectElement *nextElement() const;

    // The tree owns its nodes: a removed child is unlinked, not deleted.
    void addChild(ProjectElement *node);
    void removeChild(ProjectElement *node);

    ProjectElement *findConfiguration(const QString &name) const { return m_configurations.value(name); }
    int configurationCount() const { return int(m_configurations.size()); }
    const QMap<QString, ProjectElement *> &configurationIndex() const { return m_configurations; }
    // Only a configuration rename re-keys the index.
    void rekeyConfiguration(const QString &oldName, const QString &newName);
    bool configurationValue(const QString &configuration, const QString &property, QString &accumulator,
                            PropertyValueOriginList *trace) const;

    QString attribute(const QString &name) const { return m_attributes.value(name); }
    bool hasAttribute(const QString &name) const { return m_attributes.contains(name); }
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(const QString &name);
    QStringList attributeNames() const { return m_attributes.keys(); }
    const QMap<QString, QString> &attributeMap() const { return m_attributes; }
    void readAttributes(const XMLElement *parsed);
    void writeAttributes(XMLElement *element) const;

    void setName(const QString &name) { setAttribute(QStringLiteral("Name"), name); }
    QString fileNameAttribute() const { return attribute(QStringLiteral("file_name")); }
    void setFileName(const QString &name);
    void setFileName(const QString &name, bool modified);
    QString displayName();
    QString leafName(const QString &configuration);

    void updateLocation(const QString &configuration);
    void setLocation(const QString &path);
    void invalidateLocation() { m_locationValid = false; }
    // The location's absolute path, kept while the location stays valid (every build step asks).
    QString absoluteFilePath(const QString &configuration);
    bool isLocationValid() const { return m_locationValid; }
    const FilePath &location() const { return m_location; }
    FilePath &location() { return m_location; }
    QString baseDirectory();
    const QString &expandedFileName() const { return m_expandedFileName; }
    bool isInBaseDirectory() const { return m_inBaseDirectory; }
    bool fileNameHasMacro() const { return m_fileNameHasMacro; }

    // The project system whose tree this is: the one its outermost element was given by the
    // system that read or holds it; null for a tree no system holds.
    ProjectSystem *system() const;
    void setSystem(ProjectSystem *system) { m_system = system; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    const QString &rememberedFileType() const { return m_fileType; }
    void setRememberedFileType(const QString &type) { m_fileType = type; }
    bool isImported() const { return m_imported; }
    void setImported(bool imported) { m_imported = imported; }
    // The "macros" text of the import element that brought this solution in, written back with it.
    const QString &importMacros() const { return m_importMacros; }
    void setImportMacros(const QString &text) { m_importMacros = text; }
    QMap<QString, ProjectElement *> &projectIndex() { return m_projects; }
    QMap<QString, QStringList> &inheritedConfigurations() { return m_inherited; }
    const QMap<QString, QStringList> &inheritedConfigurations() const { return m_inherited; }
    const QDateTime &fileTime() const { return m_fileTime; }
    void setFileTime(const QDateTime &time) { m_fileTime = time; }
    void *item() const { return m_item; }
    void setItem(void *item) { m_item = item; }

private:
    QMap<QString, ProjectElement *> m_configurations;
    int m_kind;
    QMap<QString, QString> m_attributes;
    bool m_modified = false;
    bool m_locationValid = false;
    FilePath m_location;
    QString m_absoluteFilePath;  // null until asked for the current location
    QString m_baseDirectory;
    QString m_expandedFileName;
    bool m_inBaseDirectory = false;
    bool m_fileNameHasMacro = false;
    QString m_fileType;
    bool m_imported = false;
    QString m_importMacros;
    QMap<QString, ProjectElement *> m_projects;
    QMap<QString, QStringList> m_inherited;
    QDateTime m_fileTime;
    void *m_item = nullptr;
    ProjectSystem *m_system = nullptr;
    bool m_detached = false;
};

// The system of the node's tree; null for no node.
inline ProjectSystem *systemOf(const ProjectElement *node)
{
    return node ? node->system() : nullptr;
}

// A path is absolute when it starts with a separator; a drive letter and ":" also counts, so
// project files written elsewhere keep their meaning as text.
bool isAbsolutePathText(const QString &path);
// Whole-text wildcard match ("*", "?"), case-sensitive, against each pattern in order.
bool matchesAnyWildcard(const QString &text, const QStringList &patterns);
