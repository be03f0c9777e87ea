#pragma once

// Registers the pictures of the in-session panel, the floating button and
// the away reminder (the client is a static library). Cheap after the first call.
void ensureSessionResources();
