// A test with the warning gate, started by test_warning_gate. It provokes
// the warning LUMORA_PROBE_WARNING names, where LUMORA_PROBE_WHERE says:
// "test" (in its test function, the default), "thread" (in a thread of the
// test function) or "constructor" (before any test function runs).
//   slot-name  a slot named like an automatic connection that matches nothing
//   signal     a connection to a signal that does not exist
//   slot       a connection to a slot that does not exist
//   colour     a style-sheet colour written rgb() with four values
//   attribute  Qt::AA_EnableHighDpiScaling set after the application exists
//   harmless   a warning that reports no fault
#include <QObject>
#include <QWidget>
#include <QtTest>

#include <thread>

namespace {

class Named : public QObject
{
    Q_OBJECT
public slots:
    void on_nothing_clicked() {}
};

void provoke()
{
    const QByteArray warning = qgetenv("LUMORA_PROBE_WARNING");
    QObject sender;
    QObject receiver;
    if (warning == "slot-name") {
        Named named;
        QMetaObject::connectSlotsByName(&named);
    } else if (warning == "signal") {
        // Signatures as the string macros would write them ("2" a signal, "1"
        // a slot): only a connection by name can miss at run time.
        QObject::connect(&sender, "2nothing()", &receiver, "1deleteLater()");
    } else if (warning == "slot") {
        QObject::connect(&sender, "2destroyed()", &receiver, "1nothing()");
    } else if (warning == "colour") {
        QWidget widget;
        widget.setStyleSheet(QStringLiteral("background: rgb(10, 20, 30, 1)"));
        widget.resize(20, 20);
        widget.grab();
    } else if (warning == "attribute") {
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    } else if (warning == "harmless") {
        qWarning("a warning that reports no fault");
    }
}

QByteArray where()
{
    const QByteArray place = qgetenv("LUMORA_PROBE_WHERE");
    return place.isEmpty() ? QByteArray("test") : place;
}

} // namespace

class WarningProbe : public QObject
{
    Q_OBJECT
public:
    WarningProbe()
    {
        if (where() == "constructor")
            provoke();
    }

private slots:
    void provokes()
    {
        if (where() == "test")
            provoke();
        if (where() == "thread")
            std::thread(provoke).join();
        QVERIFY(true);
    }
};

QTEST_MAIN(WarningProbe)
#include "warning_gate_probe.moc"
