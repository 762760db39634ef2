#include "target/MSP430IdentifyString.h"

#include "properties/PropertyClass.h"

namespace {

const char *const page = "Debugging";
const char *const group = "Target Options";
const char *const shortText = "Identify String";

} // namespace

PropertyClass *newIdentifyStringProperty()
{
    return new PropertyClass(QStringLiteral("msp430_identify_string"), PropertyClass::String, QLatin1String(page),
                             QLatin1String(group), QLatin1String(shortText),
                             QStringLiteral("The string the identify process returns for the target"),
                             QStringLiteral("$(Target)"));
}
