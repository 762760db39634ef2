// The defaults of the builder questions a simple builder need not answer itself.
#include "debugger/VariableListBuilder.h"

int VariableListBuilder::pointerDisplayMode(const QString &, const QString &, const ExpressionValue &, int *)
{
    return Plain;
}

int VariableListBuilder::arrayDisplayMode(const QString &, const QString &, int *)
{
    return Elements;
}

void VariableListBuilder::clear() {}

XMLElement *VariableListBuilder::listSpecification(const QString &)
{
    return nullptr;
}
