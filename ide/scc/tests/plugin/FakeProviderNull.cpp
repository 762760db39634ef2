// A plug-in whose factory fails: the host must release it again.
#include "plugins/scc/SourceCodeControlSystemProviderInterface.h"

extern "C" __attribute__((visibility("default"))) SourceCodeControlSystemProviderInterface *
AllocateSourceCodeControlSystemInterface()
{
    return nullptr;
}

extern "C" __attribute__((visibility("default"))) void
ReleaseSourceCodeControlSystemInterface(SourceCodeControlSystemProviderInterface *provider)
{
    delete provider;
}
