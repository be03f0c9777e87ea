#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class Brevanta;
class MyGlobalShortCut;

namespace app {

// What a start may be told besides the build settings. The shipped program
// passes nothing; a test entry points the client at a stand-in service.
struct EntryOptions
{
    QString serviceOrigin; // empty: the build setting; else a stand-in on loopback, always reachable
    QString caFile;        // a PEM CA to trust as well, empty for none
    // Runs once the window shows, right before the event loop.
    std::function<void(Brevanta&)> beforeEventLoop;
};

// The two system-wide hot keys of a shown main window.
struct MainWindowKeys
{
    MainWindowKeys();
    MainWindowKeys(MainWindowKeys&&) noexcept;
    MainWindowKeys& operator=(MainWindowKeys&&) noexcept;
    ~MainWindowKeys();

    std::unique_ptr<MyGlobalShortCut> restoreKey; // "Ctrl+Alt+R"
    std::unique_ptr<MyGlobalShortCut> leaveKey;   // "ctrl+/"
};

// The program's whole start: the show request for a running instance, the
// single-instance check, the application object, the crash filter, the main
// window and its hot keys, then the event loop. 0 at once when another
// instance runs; else the event loop's result.
int runEntry(int& argc, char** argv, const EntryOptions& options = EntryOptions());

// Hands the program's path to the window, shows it, registers the hot keys,
// sets the icon and the title "Lumora" and centres it on the desktop.
MainWindowKeys presentMainWindow(Brevanta& window, const QByteArray& programPath);

// Where a window of the given size stands centred on the whole desktop.
QPoint centredPosition(const QSize& desktop, const QSize& window);

} // namespace app
