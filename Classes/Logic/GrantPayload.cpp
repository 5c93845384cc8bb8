/*
 * Out-of-line logging for the put templates, which call it only for non-empty parts.
 */
#include "Logic/GrantPayload.h"

#include "Engine/Log.h"

namespace logic {

void logUncarriedGrantPart(const char* message, const char* part) {
    QEL_LOGE("%s has no field %s; that part of the grant is not reported", message, part);
}

}  // namespace logic
