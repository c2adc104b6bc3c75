// The web's writes: Node.js's streams never keep a write waiting.

#include "platform/os/posix/posix.h"

bool AwaitWritable(int /*fd*/, bool /*begun*/) { return true; }
