/*
 * Answers modal dialogs from a timer while the caller is blocked in the dialog's own event loop.
 * onNextModal queues an action and starts the polling; poll gives the dialog in front to the
 * oldest action and stops once the queue is empty or the wait was too long. The static helpers
 * read and press a dialog's widgets without a driver, so an action can call them directly.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

namespace testsupport {

namespace {
constexpr int kPollMs = 10;

QString plain(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText().trimmed() : text;
}
} // namespace

ModalDriver::ModalDriver(int timeoutMs, QObject* parent)
    : QObject(parent)
    , m_timeoutMs(timeoutMs)
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::onNextModal(Action action)
{
    m_actions.push(std::move(action));
    // A newly queued action gets the full timeout, whatever was waited before.
    m_waitedMs = 0;
    m_timer.start();
}

bool ModalDriver::allHandled() const
{
    return m_actions.empty() && !m_timedOut;
}

void ModalDriver::poll()
{
    if (m_actions.empty()) {
        m_timer.stop();
        return;
    }
    QWidget* dialog = activeModal();
    // m_lastHandled turns null when its dialog is deleted, so a new dialog at the same address is
    // not mistaken for it.
    if (!dialog || dialog == m_lastHandled) {
        m_waitedMs += kPollMs;
        // Polls are counted, not clock time: with 20000 ms the limit is passed on the 2001st poll,
        // at 20010.
        if (m_waitedMs > m_timeoutMs) {
            m_timedOut = true;
            m_timer.stop();
        }
        return;
    }
    m_lastHandled = dialog;
    m_waitedMs = 0;
    // Taken off the queue before it runs, so an action that calls onNextModal or allHandled no
    // longer finds itself there.
    Action action = std::move(m_actions.front());
    m_actions.pop();
    action(dialog);
}

QWidget* ModalDriver::activeModal()
{
    QWidget* dialog = QApplication::activeModalWidget();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

QWidget* ModalDriver::waitForModal(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!activeModal() && clock.elapsed() < timeoutMs)
        QTest::qWait(kPollMs);
    return activeModal();
}

QStringList ModalDriver::texts(QWidget* dialog)
{
    struct Placed
    {
        QPoint at;
        QString text;
    };
    QList<Placed> found;
    const QList<QWidget*> widgets = dialog->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(dialog))
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = plain(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = edit->text();
        if (!text.isEmpty())
            found.append({widget->mapTo(dialog, QPoint(0, 0)), text});
    }
    // Orders by exact top edge, then by left edge: of two widgets side by side, one that sits a
    // pixel higher comes first.
    std::stable_sort(found.begin(), found.end(), [](const Placed& a, const Placed& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QStringList out;
    for (const Placed& placed : found)
        out << placed.text;
    return out;
}

bool ModalDriver::press(QWidget* dialog, const QString& which)
{
    const QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (!button->isVisibleTo(dialog) || !button->isEnabled())
            continue;
        if (button->text() == which || button->objectName() == which) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace testsupport
