// Which property classes have a dialog of their own, by class object: the project system's
// structure properties get the structure editors; every other class falls through to the
// editors chosen by type.
// The folder filter and the dynamic folder's four properties have editors too, but they live
// above the explorer beside the file selector they use: the kit host's maker picks those by
// class before it picks by type.
#include "project/explorer/PropertyEditor.h"

#include "project/explorer/FloatingPointFormatEditor.h"
#include "project/explorer/ProjectStructureEditors.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"

PropertyEditor *createPropertyEditor(QWidget *parent, const PropertyClass *propertyClass, ProjectSystem *projects,
                                     MacroSystem *macros)
{
    if (!propertyClass)
        return nullptr;
    // A setting of the environment, so it has its row whether or not a solution is open.
    if (propertyClass->name() == QLatin1String(FloatingPointFormatEditor::settingKey()))
        return new FloatingPointFormatEditor(parent, macros);
    if (!projects)
        return nullptr;
    if (propertyClass == projects->findPropertyClass(QStringLiteral("project_dependencies")))
        return new ProjectDependencyEditor(parent, projects, macros);
    if (propertyClass == projects->batchBuildConfigurationsClass())
        return new BatchBuildConfigurationsEditor(parent, projects, macros);
    if (propertyClass == projects->findPropertyClass(QStringLiteral("inherited_configurations")))
        return new InheritedConfigurationEditor(parent, projects, macros);
    return nullptr;
}
