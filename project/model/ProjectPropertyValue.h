// Property values that read and write the attributes of solution-tree nodes, so property
// windows, actions and scripts treat project options like any other setting.
#pragma once

#include "project/model/ProjectElement.h"
#include "properties/PropertyValue.h"

#include <QString>

class ProjectElement;

// Reads resolve along the tree; writes go through the project system's undo. A list owns
// these values (auxiliary flag set).
class ProjectPropertyValue : public PropertyValue {
public:
    ProjectPropertyValue(PropertyClass *propertyClass, const QString &configuration, ProjectElement *node);
    PropertyValue *clone() const override;
    bool isDefault() const override;
    void setValue(const QString &text) override;
    QString value() const override;
    // The places the value's text comes from as the project system resolves it for the node in
    // the configuration, nearest first; an entry without a node is the class default.
    PropertyValueOriginList valueSources() const;
    // Stored somewhere along the way rather than taken from the class default.
    bool isSet() const;
    using PropertyValue::setValue;

    ProjectElement *node() const { return m_node; }
    const QString &configuration() const { return m_configuration; }

protected:
    ProjectElement *m_node;
    QString m_configuration;
};

// Changing either of these moves the project's files, so their cached locations are dropped.
class ProjectDirectoryProjectPropertyValue : public ProjectPropertyValue {
public:
    using ProjectPropertyValue::ProjectPropertyValue;
    PropertyValue *clone() const override;
    void setValue(const QString &text) override;
    using PropertyValue::setValue;
};

class ProjectMacrosProjectPropertyValue : public ProjectPropertyValue {
public:
    using ProjectPropertyValue::ProjectPropertyValue;
    PropertyValue *clone() const override;
    void setValue(const QString &text) override;
    using PropertyValue::setValue;
};

// A dynamic folder's setting as shown in the property list; holds its own text.
class DynamicFolderPropertyValue : public SimplePropertyValue {
public:
    DynamicFolderPropertyValue(PropertyClass *propertyClass, ProjectElement *node);
    PropertyValue *clone() const override;
    ProjectElement *node() const { return m_node; }

private:
    ProjectElement *m_node;
};




