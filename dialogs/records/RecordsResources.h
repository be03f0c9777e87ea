#pragma once

// Registers the records dialog's compiled-in pictures (the client is a static
// library, so they are registered only when referenced). Cheap after the first call.
void ensureRecordsResources();
