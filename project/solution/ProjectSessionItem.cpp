// The record is all properties; this file carries its meta-object (moc works from the header
// that shares its name).
#include "project/solution/ProjectSessionItem.h"
