// Property groups: named choices offered by a project's or a library package's
// propertyGroups.xml, each an enumeration property whose selected entry adds macros,
// defines, include directories, libraries, packages, property values and files.
#pragma once

#include "project/model/ProjectPropertyValue.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/XMLPP2.h"

#include <QDateTime>
#include <QList>

class ProjectElement;

// One "group" element as an enumeration property; points into its file's document.
class PropertyValueGroupClass : public PropertyClass {
public:
    explicit PropertyValueGroupClass(const XMLElement *group);
    const XMLElement *findEntry(const QString &value) const;
    QString groupName() const;
    const XMLElement *element() const { return m_element; }

private:
    const XMLElement *m_element;
};

class PropertyValueGroupFile : public XMLPP2 {
public:
    explicit PropertyValueGroupFile(const QString &path);
    ~PropertyValueGroupFile() override;

    bool load();
    const QString &path() const { return m_path; }
    bool isCurrent() const;
    void appendClasses(const PropertyValueGroupFile *other);
    void removeClasses(const QList<PropertyValueGroupClass *> &classes);
    const QList<PropertyValueGroupClass *> &classes() const { return m_classes; }
    PropertyValueGroupClass *findClass(const QString &name) const;

    void addMacros(ProjectElement *node, const QString &configuration, MacroMap &macros) const;
    void addPackages(ProjectElement *node, const QString &configuration, QStringList &list) const;
    void addDefineOptions(ProjectElement *node, const QString &configuration, QStringList &list) const;
    void addIncludeOptions(ProjectElement *node, const QString &configuration, QStringList &list) const;
    QStringList includeDirectories(ProjectElement *node, const QString &configuration) const;
    QStringList libraries(ProjectElement *node, const QString &configuration) const;
    void applyToProperties(ProjectElement *node, const QString &configuration) const;

    void reportError(const QString &message) override;

private:
    // Calls the visitor with each applying child of the given tag of every selected entry.
    template<typename Visit>
    void forSelected(ProjectElement *node, const QString &configuration, const char *tag, Visit visit) const;

    QString m_path;
    QList<PropertyValueGroupClass *> m_classes;
    QDateTime m_modified;
};

// The value of one group for one node and configuration.
class PropertyValueGroupValue : public ProjectPropertyValue {
public:
    PropertyValueGroupValue(PropertyValueGroupClass *group, ProjectElement *node, const QString &configuration);
    PropertyValue *clone() const override;
    QString describe() const override;
    void setValue(const QString &text) override;
    using PropertyValue::setValue;
    QString entryPropertyValue(const QString &property, const QString &configuration) const;

private:
    PropertyValueGroupClass *group() const { return static_cast<PropertyValueGroupClass *>(propertyClass()); }
};

// Keeps the group files read for a solution; a file changed on disk is read again and the
// old object is kept (retired) so values still pointing into it stay valid until clear().
class PropertyGroupCache {
public:
    PropertyGroupCache() = default;
    PropertyGroupCache(const PropertyGroupCache &) = delete;
    PropertyGroupCache &operator=(const PropertyGroupCache &) = delete;
    ~PropertyGroupCache() { clear(); }

    PropertyValueGroupFile *loadPropertyGroups(const QString &path);
    void clear();

    const QList<PropertyValueGroupFile *> &currentFiles() const { return m_current; }
    const QList<PropertyValueGroupFile *> &retiredFiles() const { return m_retired; }
    const QList<PropertyValueGroupFile *> &libraryFiles() const { return m_libraries; }

private:
    QList<PropertyValueGroupFile *> m_current;
    QList<PropertyValueGroupFile *> m_retired;
    QList<PropertyValueGroupFile *> m_libraries;
    PropertyValueGroupFile *m_noFile = nullptr;
};

// Applicability of a conditioned child ("configuration", "property"/"property_value").
bool groupChildApplies(const XMLElement *child, ProjectElement *node, const QString &configuration);
