#pragma once

// Registers the pictures of the pay dialogs and the receipt list, and the
// notice dialog's close cross and title ornaments that they share (the client
// is a static library, so pictures are registered only when referenced).
// Cheap after the first call.
void ensurePaymentResources();
