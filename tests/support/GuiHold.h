#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

namespace testsupport {

// How long the GUI thread went without turning its event loop: the largest
// gap between the ticks of a 5 ms timer, step by step. A gap counts for the
// step under way when it ends.
class GuiHold : public QObject
{
public:
    explicit GuiHold(const QString& firstStep = QStringLiteral("start"));
    // Ends the step under way and begins one of that name.
    void step(const QString& name);
    // Each step's name and its longest gap in milliseconds, in order.
    QList<QPair<QString, qint64>> holds() const { return m_holds; }
    qint64 longestMs() const;
    // "name: N ms" for each step, one to a line.
    QString report() const;

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    QList<QPair<QString, qint64>> m_holds;
};

} // namespace testsupport
