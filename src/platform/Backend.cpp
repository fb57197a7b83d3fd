/*
 * Keeps the installed backend. GetBackend throws EGameError until SetBackend supplies one, and
 * nullptr removes it again.
 */
#include "platform/Backend.h"

#include "platform/GameError.h"

namespace platform {
namespace {
Backend* current = nullptr;
}

Backend& GetBackend()
{
    if (!current)
        throw EGameError("No backend installed");
    return *current;
}

void SetBackend(Backend* backend) { current = backend; }

}  // namespace platform
