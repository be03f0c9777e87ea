// Every window family lists its pictures in a resource file of its own, but
// all of them share one resource name space: a name given twice with two
// different pictures shows whichever file happens to be registered last.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One mention of a picture under a resource name. The digest decides whether two mentions agree;
// qrc and file serve only the failure message.
struct Entry
{
    QString qrc;
    QString file;
    QByteArray digest;
};

// Builds the key under which names are compared. cleanPath folds repeated slashes, so prefix "ui/"
// and name "arrow_l.png" give "/ui/arrow_l.png", the same key as prefix "ui".
QString resourceName(const QString& prefix, const QString& name)
{
    return QDir::cleanPath(QLatin1Char('/') + prefix + QLatin1Char('/') + name);
}

} // namespace

class TestResourceNames : public QObject
{
    Q_OBJECT

private slots:
    void oneNameOnePicture();
};

void TestResourceNames::oneNameOnePicture()
{
    const QDir dir(QStringLiteral(LUMORA_RESOURCES_DIR));
    const QStringList qrcFiles = dir.entryList({QStringLiteral("*.qrc")}, QDir::Files, QDir::Name);
    // A wrong or empty folder gives an empty list, which would otherwise pass with nothing
    // checked.
    QVERIFY(qrcFiles.size() >= 5);

    QHash<QString, QList<Entry>> byName;
    for (const QString& qrc : qrcFiles) {
        QFile file(dir.filePath(qrc));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(qrc));
        QXmlStreamReader xml(&file);
        QString prefix;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("qresource")) {
                // Kept for the file elements that follow, until the next qresource replaces it; a
                // missing attribute gives an empty prefix.
                prefix = xml.attributes().value(QLatin1String("prefix")).toString();
            } else if (xml.name() == QLatin1String("file")) {
                // Read before readElementText, which moves the reader on to the end tag, where the
                // attributes are gone.
                const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                const QString path = xml.readElementText();
                QFile picture(dir.filePath(path));
                QVERIFY2(picture.open(QIODevice::ReadOnly), qPrintable(qrc + ": " + path));
                const QByteArray digest =
                    QCryptographicHash::hash(picture.readAll(), QCryptographicHash::Sha256);
                byName[resourceName(prefix, alias.isEmpty() ? path : alias)].append({qrc, path, digest});
            }
        }
        // A parse error also ends the loop, so without this check a broken file would count as
        // fully read.
        QVERIFY2(!xml.hasError(), qPrintable(qrc + ": " + xml.errorString()));
    }
    QVERIFY(byName.contains(QStringLiteral("/ui/arrow_l.png")));

    QStringList clashes;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        // Equal contents collapse to one digest: a picture listed twice under one name passes, two
        // different ones give size 2 and a clash.
        QSet<QByteArray> digests;
        for (const Entry& entry : it.value())
            digests.insert(entry.digest);
        if (digests.size() > 1) {
            QStringList where;
            for (const Entry& entry : it.value())
                where << entry.qrc + QLatin1Char(':') + entry.file;
            clashes << it.key() + QLatin1String(" <- ") + where.join(QLatin1String(", "));
        }
    }
    // QHash iterates in no fixed order; sorting keeps the message the same from run to run.
    clashes.sort();
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestResourceNames)
#include "test_resource_names.moc"
