#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// SIGINT and SIGTERM as a request to quit (the Linux form of a console's
// close). The handler only writes the signal's number to a pipe; the event
// loop reads it and tells quitAsked(). From the first one on both signals
// have their default action again, so that a second one ends the process at
// once. One watcher per process; it puts the earlier handlers back when it
// goes.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // False when the pipe or the handlers could not be set up (or another
    // watcher holds them): the signals then keep their earlier action.
    bool isWatching() const { return m_watching; }

signals:
    void quitAsked(int signo);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    bool m_watching = false;
};

} // namespace platform
