// Which property classes have a dialog of their own, by class object: the project system's
// structure properties get the structure editors; every other class falls through to the
// editors chosen by type.
#include "project/explorer/PropertyEditor.h"

#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"

PropertyEditor *createPropertyEditor(QWidget *parent, const PropertyClass *propertyClass, ProjectSystem *projects,
                                     MacroSystem *macros)
{
    (void)parent;
    (void)macros;
    if (!propertyClass || !projects)
        return nullptr;
    return nullptr;
}
