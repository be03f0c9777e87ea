#pragma once

class QWidget;

// The web engine costs a start that shows no web page about a tenth of a
// second and some thirty megabytes, so it is loaded on first use from the
// module "lumora_webengine" (beside the program, else where the build put it).
namespace webengine {

// A new web view (a QWebEngineView) with the given parent; null when the
// module cannot be loaded.
QWidget* createView(QWidget* parent);

// Whether the module has been loaded in this process.
bool isLoaded();

} // namespace webengine
