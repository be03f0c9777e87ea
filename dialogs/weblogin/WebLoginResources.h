#pragma once

// Registers the pictures of the web log-in windows (the client is a static
// library, so they are registered only when referenced). Cheap after the first call.
void ensureWebLoginResources();
