#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <queue>

class QWidget;

namespace testsupport {

// Answers the modal dialogs a test opens. exec() does not return until its
// dialog closes, so the answers are queued first and given from a timer
// while the dialog's own event loop runs:
//
//     ModalDriver driver;
//     QStringList seen;
//     driver.onNextModal([&](QWidget* box) {
//         seen = ModalDriver::texts(box);
//         ModalDriver::press(box, "确定");
//     });
//     QCOMPARE(window.showMessageDialog({}, "余额不足", {}), 1);
//     QVERIFY(driver.allHandled());
//
// Each queued action takes the next modal dialog that shows, in turn; a
// dialog already handled is not handled twice while it closes.
class ModalDriver : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(QWidget* dialog)>;

    explicit ModalDriver(int timeoutMs = 20000, QObject* parent = nullptr);
    ~ModalDriver() override;

    void onNextModal(Action action);
    // True once every queued action has run; false while one waits or after
    // one waited longer than the timeout.
    bool allHandled() const;
    bool timedOut() const { return m_timedOut; }

    // The modal dialog in front, or null.
    static QWidget* activeModal();
    // Waits (processing events) for a modal dialog; null after timeoutMs.
    static QWidget* waitForModal(int timeoutMs = 20000);
    // What a user reads on the dialog: the texts of its visible labels,
    // buttons and inputs (rich text as plain), top to bottom, left to right.
    static QStringList texts(QWidget* dialog);
    // Clicks the visible, enabled button whose text or object name is
    // `which`; false when there is none.
    static bool press(QWidget* dialog, const QString& which);

private:
    void poll();

    std::queue<Action> m_actions;
    QPointer<QWidget> m_lastHandled;
    QTimer m_timer;
    int m_timeoutMs;
    int m_waitedMs = 0;
    bool m_timedOut = false;
};

} // namespace testsupport
