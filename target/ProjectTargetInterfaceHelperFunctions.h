// The host callbacks that only need the project model: a target's property values, macros,
// script file and memory segments for one bound project and configuration.
#pragma once

#include "target/TargetInterfaceHelperFunctions.h"

class ProjectElement;

class ProjectTargetInterfaceHelperFunctions : public TargetInterfaceHelperFunctions {
public:
    ProjectTargetInterfaceHelperFunctions() = default;

    // The owner binds the project and configuration in use; a null project or an empty
    // configuration makes every project answer empty.
    void setProject(ProjectElement *project, const QString &configuration)
    {
        m_projectNode = project;
        m_configuration = configuration;
    }
    ProjectElement *projectNode() const { return m_projectNode; }
    const QString &configuration() const { return m_configuration; }

    bool isCancelRequested() override { return false; }

    QString propertyValueByName(const QString &name, bool expand, const QString &configuration) override;
    QString propertyValue(const PropertyClass *property, bool expand, const QString &configuration) override;
    QString groupedPropertyValue(const PropertyClass *property, bool expand, const QString &configuration) override;
    QString expandGlobalMacros(const QString &text) override;
    QString expandSystemMacros(const QString &text) override;
    // macros is a text of "name=value" lines; nothing else is used for the expansion.
    QString expandWithMacros(const QString &macros, const QString &text) override;
    QString expandProjectMacros(const QString &text) override;
    QString projectTargetScriptFile() override;
    void projectMemorySegments(TargetAddressRanges &list) override;
    MemoryMap *projectMemoryMap() override;
    void registerPropertyClass(PropertyClass *property) override;
    void unregisterPropertyClass(PropertyClass *property) override;
    QString formatAddress(uint32_t address) override;
    QString formatByteSize(uint64_t bytes) override;
    QString projectName() override;

    // The target property classes entered so far, one per name, in registration order.
    const QList<PropertyClass *> &targetPropertyClasses() const { return m_targetClasses; }

protected:
    // The file type of a project file in the configuration; the project model's own rule
    // replaces this once it has one.
    virtual QString fileTypeOf(ProjectElement *file, const QString &configuration);
    // The address ranges of the segments of the project's memory map (loaded when it is not yet),
    // merged where they touch; none without a map.
    virtual void memoryMapSegments(ProjectElement *project, const QString &configuration, TargetAddressRanges &list);

private:
    bool isBound() const { return m_projectNode && !m_configuration.isEmpty(); }
    QString findScriptFile(ProjectElement *node, const QString &type);

    ProjectElement *m_projectNode = nullptr;
    QString m_configuration;
    QList<PropertyClass *> m_targetClasses;
};
