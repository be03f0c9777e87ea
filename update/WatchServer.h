#pragma once

#include <QAtomicInt>
#include <QList>
#include <QMainWindow>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>

class QTcpServer;
class QTcpSocket;

// The companion processes one watcher started, so that the bill number and
// the token go to them and to no other local program. Shared by the GUI
// thread (the peer check) and the watchdog thread (the restarts).
class CompanionStarts
{
public:
    explicit CompanionStarts(const QString& program);

    QString program() const { return companion; }
    // Starts the companion hidden by its absolute path and remembers it.
    bool start();
    // Starts it only when no process of its name runs; the look and the start
    // are one step, so two watchers never both start one.
    bool startUnlessRunning();
    // Whether one of the started companions, still running that program,
    // holds the socket with this inode.
    bool startedOneHolds(quint64 socketInode) const;

private:
    bool startLocked();

    const QString companion;
    const QByteArray companionName;
    // Held across a start: a companion that connects at once is not taken
    // for a stranger before its id is known.
    mutable QMutex mutex;
    QList<qint64> pids;
};

// Restarts the companion whenever no process of its name runs. Touches only
// the process table and the companion's start; stop() ends it within one check.
class CheckThread : public QThread
{
    Q_OBJECT
public:
    CheckThread(CompanionStarts* starts, int intervalMs, QObject* parent = nullptr);
    ~CheckThread() override;

    void stop();
    // One turn of the watch: true when the companion had to be started.
    bool checkOnce();
    // Turns the loop has taken, so a test knows its first look is behind it.
    int turnsTaken() const { return turns.loadAcquire(); }

protected:
    void run() override;

private:
    CompanionStarts* starts;
    const int intervalMs;
    QSemaphore stopSignal;
    QAtomicInt turns;
};

// The local watcher: keeps the companion program "WatchClient.exe" running
// and hands it "<bill number>-<token>" on 127.0.0.1. Never shown.
class WatchServer : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 8312;
    static constexpr int kDefaultCheckIntervalMs = 2000;

    explicit WatchServer(QWidget* parent = nullptr);
    // Stops the watchdog; the server and its connections go with the window.
    ~WatchServer() override;

    void startServer();

    // Seams for tests, read at construction and start: the companion's
    // absolute path (default: "WatchClient.exe" in the application's folder),
    // the port (0: any free one) and the watchdog's interval.
    static void setCompanionProgram(const QString& absolutePath);
    static QString companionProgram();
    static void setPort(quint16 port);
    static void setCheckInterval(int ms);

    QTcpServer* server = nullptr;
    CheckThread* checkThread = nullptr;

public slots:
    void onConnection();

private:
    bool isCompanion(const QTcpSocket& socket) const;

    CompanionStarts starts;
};
