#pragma once

// Registers the log-in and account dialogs' compiled-in pictures (the client
// is a static library, so they are registered only when referenced). Cheap
// after the first call.
void ensureLoginResources();
