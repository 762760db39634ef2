// The plug-in's two exports: the factory and the release of its provider object.
#include "plugins/scc/cvs/Scccvs.h"

SCC_PROVIDER_EXPORTS(Scccvs)
