#pragma once

// Registers the pictures of the activity windows and the VIP rules dialog
// (the client is a static library, so they are registered only when
// referenced). Cheap after the first call.
void ensureActivitiesResources();
