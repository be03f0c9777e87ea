// Stands in for the desktop's system prompter, which gnome-keyring asks when
// it needs the user's consent (a password for a new keyring, an unlock). Every
// prompt is dismissed, as by a user pressing "Cancel"; each one prints a line
// "dismissed <type>".
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTextStream>
#include <QTimer>

namespace {

const QString kCallbackInterface = QStringLiteral("org.gnome.keyring.internal.Prompter.Callback");
// The generator itself: a valid public value, so the key exchange parses.
const QString kOwnExchange = QStringLiteral("[sx-aes-1]\npublic=Ag==\n");

} // namespace

class DismissingPrompter : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.keyring.internal.Prompter")

public slots:
    void BeginPrompting(const QDBusObjectPath& callback, const QDBusMessage& message)
    {
        later(message.service(), callback.path(), QStringLiteral("PromptReady"),
              {QString(), QVariantMap(), kOwnExchange});
    }

    void PerformPrompt(const QDBusObjectPath& callback, const QString& type, const QVariantMap&,
                       const QString& exchange, const QDBusMessage& message)
    {
        QTextStream(stdout) << "dismissed " << type << Qt::endl;
        later(message.service(), callback.path(), QStringLiteral("PromptReady"),
              {QStringLiteral("no"), QVariantMap(), exchange});
    }

    void StopPrompting(const QDBusObjectPath& callback, const QDBusMessage& message)
    {
        later(message.service(), callback.path(), QStringLiteral("PromptDone"), {});
    }

private:
    // The caller waits for our reply before it listens for its callback.
    void later(const QString& caller, const QString& path, const QString& method,
               const QVariantList& arguments)
    {
        QTimer::singleShot(0, this, [=] {
            QDBusMessage call = QDBusMessage::createMethodCall(caller, path, kCallbackInterface, method);
            call.setArguments(arguments);
            QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
        });
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    DismissingPrompter prompter;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/gnome/keyring/Prompter"), &prompter,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.gnome.keyring.SystemPrompter")))
        return 1;
    return app.exec();
}

#include "secret_prompter_standin.moc"
