// A program's shortcut on the user's desktop: its place named by a name from
// the network, which must not reach outside the desktop folder, and its
// removal, in a desktop folder the test makes.
#include "platform/DesktopShortcut.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestDesktopShortcut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void path_data();
    void path();
    void removal_data();
    void removal();

private:
    QString desktop() const { return home.filePath(QStringLiteral("Desktop")); }

    // Removed with all its contents when the test object goes, so what the rows plant outside the
    // desktop folder needs no clean-up of its own.
    QTemporaryDir home;
};

void TestDesktopShortcut::initTestCase()
{
    QVERIFY(home.isValid());
    // The desktop folder is named in the configuration folder; neither is the
    // real home's, whoever runs the test.
    const QString config = home.filePath(QStringLiteral("config"));
    // Has to come before the first lookup of the desktop location, which finds user-dirs.dirs
    // through this variable.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QVERIFY(QDir().mkpath(config));
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"" + QFile::encodeName(desktop()) + "\"\n");
    // Closing flushes the buffered line to disk; the lookup below reads the file by its name.
    dirs.close();
    // Guards the real desktop: removeDesktopShortcut() is given a name and no folder, so it must
    // find this one by itself. A failure here makes Qt Test skip the test functions.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), desktop());
}

void TestDesktopShortcut::path_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path"); // in the folder; empty: none
    QTest::newRow("plain") << "Dota 2"
                           << "Dota 2.desktop";
    QTest::newRow("Chinese") << "原神"
                             << "原神.desktop";
    QTest::newRow("dots inside") << "Wait... what"
                                 << "Wait... what.desktop";
    // On Linux a backslash is an ordinary character in a file name, not a separator, so the name
    // is kept as it is.
    QTest::newRow("backslash") << "a\\b"
                               << "a\\b.desktop";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("dot") << "."
                         << "";
    // With the suffix added this would be the harmless file "...desktop", yet the name is refused
    // as it stands.
    QTest::newRow("dot dot") << ".."
                             << "";
    QTest::newRow("up and out") << "../escape"
                                << "";
    QTest::newRow("up twice") << "../../etc/x"
                              << "";
    QTest::newRow("subfolder") << "sub/inner"
                               << "";
    QTest::newRow("trailing slash") << "game/"
                                    << "";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "";
    // The explicit length 3 keeps the NUL and the "b"; without it the string would end at the NUL
    // and become the valid name "a".
    QTest::newRow("NUL") << QString::fromUtf8("a\0b", 3) << "";
}

void TestDesktopShortcut::path()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    // An empty column means the name is refused; QCOMPARE takes a null and an empty QString as
    // equal.
    const QString expected = path.isEmpty() ? QString() : desktop() + '/' + path;
    QCOMPARE(platform::desktopShortcutPath(desktop(), name), expected);
    // The same folder written otherwise: the same place.
    QCOMPARE(platform::desktopShortcutPath(desktop() + "/./", name), expected);
    // Without a folder even a good name gives nothing, rather than a path at the root such as
    // "/Dota 2.desktop".
    QCOMPARE(platform::desktopShortcutPath(QString(), name), QString());
}

void TestDesktopShortcut::removal_data()
{
    QTest::addColumn<QString>("name");
    // Under the test's home before the removal ("a -> b": a link a to the
    // file b), and those gone after it.
    QTest::addColumn<QStringList>("planted");
    QTest::addColumn<QStringList>("gone");
    QTest::newRow("the shortcut") << "原神" << QStringList{"Desktop/原神.desktop", "Desktop/星穹.desktop"}
                                  << QStringList{"Desktop/原神.desktop"};
    // Near misses stay: another program's shortcut, the same name with another suffix, and the
    // same name with none.
    QTest::newRow("none there") << "原神"
                                << QStringList{"Desktop/星穹.desktop", "Desktop/原神.txt", "Desktop/原神"}
                                << QStringList{};
    // Joined unchecked, the name would give Desktop/../escape.desktop, which is the very file
    // planted here.
    QTest::newRow("up and out") << "../escape" << QStringList{"escape.desktop"} << QStringList{};
    QTest::newRow("into a subfolder")
        << "sub/inner" << QStringList{"Desktop/sub/inner.desktop"} << QStringList{};
    QTest::newRow("dot dot") << ".." << QStringList{"Desktop/...desktop", ".desktop"} << QStringList{};
    QTest::newRow("no name") << "" << QStringList{"Desktop/.desktop"} << QStringList{};
    // The folder F.desktop has exactly the shortcut's name. It must survive with the file in it,
    // and the removal must report false.
    QTest::newRow("a folder of that name") << "F" << QStringList{"Desktop/F.desktop/inside"} << QStringList{};
    QTest::newRow("a link: the link goes, its target stays")
        << "L" << QStringList{"target.desktop", "Desktop/L.desktop -> target.desktop"}
        << QStringList{"Desktop/L.desktop"};
    // gone.desktop is planted by no row, so the link dangles; an existence check that follows
    // links would miss it.
    QTest::newRow("a link to nothing")
        << "L" << QStringList{"Desktop/L.desktop -> gone.desktop"} << QStringList{"Desktop/L.desktop"};
}

void TestDesktopShortcut::removal()
{
    QFETCH(QString, name);
    QFETCH(QStringList, planted);
    QFETCH(QStringList, gone);
    // Each row starts with an empty desktop folder. removeRecursively() also succeeds when the
    // folder is missing, as it is before the first row.
    QVERIFY(QDir(desktop()).removeRecursively());
    QVERIFY(QDir().mkpath(desktop()));
    QStringList paths;
    for (const QString& entry : planted) {
        // "Desktop/L.desktop -> target.desktop" splits into two parts, the link and its target; a
        // plain entry stays one part and becomes a regular file.
        const QStringList link = entry.split(QStringLiteral(" -> "));
        const QString path = home.filePath(link.first());
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (link.size() == 2) {
            QVERIFY(QFile::link(home.filePath(link.last()), path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Desktop Entry]\nType=Application\n");
        }
        paths << link.first();
    }

    QCOMPARE(platform::removeDesktopShortcut(name), !gone.isEmpty());
    for (const QString& path : paths) {
        const QFileInfo file(home.filePath(path));
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too. The
        // comparison demands that a path is either still there or listed as gone, never both.
        QVERIFY2((file.exists() || file.isSymLink()) != gone.contains(path), qPrintable(path));
    }
}

QTEST_MAIN(TestDesktopShortcut)
#include "test_desktopshortcut.moc"
