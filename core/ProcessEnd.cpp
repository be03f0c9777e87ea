#include "core/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

namespace {

void endNow(int status)
{
    // Written settings are already on disk (each access writes on closing);
    // only buffered standard output would be lost.
    std::fflush(nullptr);
    std::_Exit(status);
}

ProcessEndFunction g_end = endNow;

} // namespace

void endProcess(int status)
{
    g_end(status);
}

ProcessEndFunction setProcessEndFunction(ProcessEndFunction function)
{
    const ProcessEndFunction previous = g_end;
    g_end = function ? function : endNow;
    return previous;
}
