#pragma once

// The main window's pictures and its style sheet ":/qss/black.css"; the client
// is a static library, so they are registered on first use.
void ensureMainWindowResources();
