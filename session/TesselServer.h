#pragma once

#include "session/TesselFrame.h"

#include <QByteArray>
#include <QObject>
#include <QVector>

class QTcpServer;
class QTcpSocket;
class QTimer;

// The program's end of the local link to the streaming client: listens on
// 127.0.0.1, takes the client's latency, status and free-form reports and
// sends it picture settings. One client at a time: a new connection (the
// program relaunched) releases the previous one with its unread bytes. Only
// the programs started for this link may connect; any other local process's
// connection is closed at once and the link stays as it was.
class TesselServer : public QObject
{
    Q_OBJECT
public:
    // Made without a parent whatever is passed: its owner deletes it.
    explicit TesselServer(QObject* parent = nullptr);
    ~TesselServer() override;

    bool startListen();
    void closeAll();

    // The streaming program started for this link, at pid, from this file:
    // a connection is taken only while one such program holds its other end.
    // Each program started again (a transport change) is added.
    void acceptProgram(qint64 pid, const QString& program);

    void sendQuality1();
    void sendQuality2();
    void sendQuality3();
    void setStandardMouse();
    void setCompatibleMouse();
    void setSensity(char* text);

    void handleDelay(const QByteArray& body);
    void handleStatus(const QByteArray& body);
    void handleReport(const QByteArray& body);

    // The "bitrates" figure for a quality level (1 best .. 3) and a zone tier
    // (1..3); 0 for a tier outside 1..3. Levels other than 2 and 3 count as 1.
    static int bitrateFor(int level, int tier);

    // The automatic quality tick; 1000 ms unless a test shortens it.
    void setTickInterval(int ms);

signals:
    // Queued: whoever ends the session on it may release this server.
    void tessl_conn_fail();

public slots:
    void tessel_connect();
    void tessel_Disconnected();
    void tessel_readAll();
    void m_zidong_chek_fps();

private:
    void sendQuality(int level);
    void releaseClient();
    bool fromAcceptedProgram(const QTcpSocket& socket) const;

    struct Program
    {
        qint64 pid = 0;
        QByteArray exeName;
    };

    QTcpServer* m_server = nullptr;
    QTcpSocket* m_client = nullptr;
    QVector<Program> m_programs;
    TesselFrameReader m_reader; // receive buffer of the current connection
    int m_zoneTier = 0;
    bool m_compatibleMouse = false;
    QByteArray m_sensity = QByteArrayLiteral("5");
    int m_lastQuality = 0;
    QTimer* m_tick = nullptr;
    int m_tickMs = 1000;
};
