// The one instance of the process's own state, ready before any code of the process runs.

#include "runtime/slots.h"

constinit PROCESSSLOTS SLOTS;
