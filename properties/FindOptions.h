// The find settings hand their searches around as the one search record of the core.
#pragma once

#include "core/FindParameters.h"

using FindOptions = FindParameters;
