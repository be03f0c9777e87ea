#pragma once

namespace platform {

// Whether the desktop has a program that opens web pages: xdg-open, the one
// $BROWSER (or $DEFAULT_BROWSER) names, or a well-known browser on PATH;
// the places Qt's own launcher looks on Linux. Without one Qt prints the
// whole address it could not open.
bool webBrowserAvailable();

} // namespace platform
