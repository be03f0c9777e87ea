#pragma once

class QUrl;

namespace platform {

// Whether the desktop has a program that opens web pages: xdg-open, the one
// $BROWSER (or $DEFAULT_BROWSER) names, or a well-known browser on PATH;
// the places Qt's own launcher looks on Linux. Without one Qt prints the
// whole address it could not open.
bool webBrowserAvailable();

// Every web page the client opens goes through here: in the user's browser
// where one is found; without one nothing is opened, nothing is shown and
// the address, which may carry the user's token, is written nowhere.
bool openWebPage(const QUrl& url);

} // namespace platform
