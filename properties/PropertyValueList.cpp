// Ownership and ordering of property value lists.
#include "properties/PropertyValueList.h"

#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <algorithm>

bool PropertyValueList::appendUnique(PropertyValue *value)
{
    if (!value || !value->propertyClass()) {
        qWarning("Bad property value in PropertyValueList::appendUnique");
        return false;
    }
    for (const PropertyValue *listed : std::as_const(*this)) {
        if (listed->propertyClass() == value->propertyClass())
            return false;
    }
    append(value);
    return true;
}

PropertyValueList::~PropertyValueList()
{
    for (PropertyValue *value : std::as_const(*this)) {
        if (value->auxiliaryFlag())
            delete value;
    }
    clear();
}

void PropertyValueList::sortByShortText()
{
    std::stable_sort(begin(), end(), [](const PropertyValue *a, const PropertyValue *b) {
        return a->propertyClass()->shortText() < b->propertyClass()->shortText();
    });
}
