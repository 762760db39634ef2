#include "core/HException.h"

// Out of line so the class has one home for its vtable.
HException::~HException() = default;
