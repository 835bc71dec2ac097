// Placeholder until the window backend lands.
#include "platform/backend.h"

KitBackend* SdlBackend() { return HeadlessBackend(); }
