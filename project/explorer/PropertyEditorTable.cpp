// Which property classes have a dialog of their own, by class object: the project system's
// structure properties get the structure editors; every other class falls through to the
// editors chosen by type.
#include "project/explorer/PropertyEditor.h"

#include "project/explorer/ProjectStructureEditors.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"

PropertyEditor *createPropertyEditor(QWidget *parent, const PropertyClass *propertyClass, ProjectSystem *projects,
                                     MacroSystem *macros)
{
    if (!propertyClass || !projects)
        return nullptr;
    if (propertyClass == projects->findPropertyClass(QStringLiteral("project_dependencies")))
        return new ProjectDependencyEditor(parent, projects, macros);
    if (propertyClass == projects->batchBuildConfigurationsClass())
        return new BatchBuildConfigurationsEditor(parent, projects, macros);
    if (propertyClass == projects->findPropertyClass(QStringLiteral("inherited_configurations")))
        return new InheritedConfigurationEditor(parent, projects, macros);
    return nullptr;
}
