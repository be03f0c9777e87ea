/*
 * Checks what five line edits of the viprulesInfo dialog accept, and how they look, by driving
 * them with simulated input. Text arrives by three routes: single key presses, input method
 * commits and clipboard pastes. The field's QRegExpValidator judges the text that would result
 * from an edit, so a bad character costs only itself when typed but the whole chunk when committed
 * or pasted. Data functions supply field names and expected text, and the matching tests build a
 * fresh dialog for each row. A last test fills the dialog and searches the captured log messages
 * for personal data.
 */
#include "TestSupport.h"

#include "dialogs/vip/viprulesInfo.h"
#include "ui_vip_rules_info.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QtTest>

namespace {

// Looks the edit up by object name, so the strings in the data rows must match the names set in
// the dialog's form. findChild returns null when nothing matches.
QLineEdit* field(viprulesInfo& dialog, const QString& name)
{
    return dialog.findChild<QLineEdit*>(name);
}

// Types text one character at a time as a keyboard delivers it: ASCII with
// its key code, anything else as the text of a key event, as an input
// method that sends key events does.
void typeInto(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        // Printable ASCII except space goes through QTest::keyClick. Space (0x20) and anything
        // from 0x7f up take the hand-built events below, which carry the character as text.
        if (c.unicode() > 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(edit, c.toLatin1());
            continue;
        }
        // Key code 0 means no known key, so the line edit has only the event's text to go by.
        // Space keeps its real key code because it has one.
        const int key = c == QLatin1Char(' ') ? int(Qt::Key_Space) : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the text is already updated when the next character is sent.
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// What a Chinese input method sends when the user picks a candidate.
void commitInto(QLineEdit* edit, const QString& text)
{
    QInputMethodEvent event;
    // The commit string is inserted as one edit and validated once. If the result is invalid, the
    // edit is undone as a whole, so "三a" after "张" leaves "张", although typing the same characters
    // would keep "三".
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

// Pastes at the end of the present text through the platform's paste shortcut, which takes the
// same path as a user's paste. Overwrites the system clipboard.
void pasteInto(QLineEdit* edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    // The clipboard may update only after events are processed, so this waits until the text can
    // be read back. On a mismatch the macro returns from this helper before the paste is sent, and
    // that is why the helper must return void.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), text);
    edit->setFocus();
    // Puts the cursor at the end with nothing selected, so the paste appends to the existing text
    // instead of replacing it.
    edit->end(false);
    QTest::keySequence(edit, QKeySequence::Paste);
}

// Fields that share one rule are listed together, so the data functions create the same rows for
// both. lineEdit_2 and lineEdit_3 are on page 0, lineEdit_4 and lineEdit_5 on page 2.
const QStringList IdCardFields = {QStringLiteral("lineEdit_2"), QStringLiteral("lineEdit_4")};
const QStringList NameFields = {QStringLiteral("lineEdit_3"), QStringLiteral("lineEdit_5")};

} // namespace

// QtTest runs the private slots as tests. A slot with the suffix _data is not a test itself: it
// fills the table for the slot of the same name, which then runs once per row. Column names and
// types there must match the QFETCH lines.
class TestProfileInput : public QObject
{
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void inputMethodCommit_data();
    void inputMethodCommit();
    void paste_data();
    void paste();
    void fieldLook_data();
    void fieldLook();
    void eachFieldHasItsOwnValidator();
    void personalDataNeverInDebugOutput();
};

void TestProfileInput::typing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    const QString sixteen = QStringLiteral("abcdefghijklmnop");
    // Three characters are below the pattern's minimum of 4, but the validator rates them as
    // unfinished, not invalid, so they stay. Without that nobody could type the first character.
    QTest::newRow("nickname: three characters stay") << "lineEdit"
                                                     << "abc"
                                                     << "abc";
    QTest::newRow("nickname: one character stays") << "lineEdit"
                                                   << "a"
                                                   << "a";
    QTest::newRow("nickname: four") << "lineEdit"
                                    << "abcd"
                                    << "abcd";
    QTest::newRow("nickname: sixteen") << "lineEdit" << sixteen << sixteen;
    QTest::newRow("nickname: seventeenth refused") << "lineEdit" << sixteen + "q" << sixteen;
    // The four extra letters are refused one by one, which leaves the first sixteen. The same kind
    // of overflow in a paste is refused whole, see paste_data().
    QTest::newRow("nickname: twenty, only sixteen kept") << "lineEdit" << sixteen + "qrst" << sixteen;
    QTest::newRow("nickname: any kind of character")
        << "lineEdit" << QStringLiteral("云端 玩家·_!@#1a") << QStringLiteral("云端 玩家·_!@#1a");
    // The limit counts QChars, not bytes: sixteen of these characters fit although each takes
    // three bytes in UTF-8.
    QTest::newRow("nickname: sixteen Chinese, seventeenth refused")
        << "lineEdit" << QString(17, QChar(0x4e91)) << QString(16, QChar(0x4e91));

    for (const QString& f : IdCardFields) {
        const QString eighteen = QStringLiteral("44030519900101123X");
        // The field name in front keeps row names distinct between the two fields. The returned
        // QByteArray lives until the end of the full statement, which is long enough because
        // newRow copies the name.
        auto row = [&f](const char* what) {
            return (f + QStringLiteral(": ") + QLatin1String(what)).toUtf8();
        };
        QTest::newRow(row("eighteen").constData()) << f << eighteen << eighteen;
        QTest::newRow(row("seventeen stay").constData()) << f << eighteen.left(17) << eighteen.left(17);
        QTest::newRow(row("nineteenth refused").constData()) << f << eighteen + "7" << eighteen;
        QTest::newRow(row("nineteenth letter refused").constData()) << f << eighteen + "x" << eighteen;
        QTest::newRow(row("space refused").constData()) << f << "440305 1990"
                                                        << "4403051990";
        QTest::newRow(row("hyphen refused").constData()) << f << "440305-1990"
                                                         << "4403051990";
        // Only the character set and the length are checked. Letters may stand where a birth date
        // would be, so this value of 18 characters passes.
        QTest::newRow(row("letters of either case anywhere").constData()) << f << "aZ0305b9900101c23X"
                                                                          << "aZ0305b9900101c23X";
        QTest::newRow(row("only letters").constData()) << f << "abcdefghiJKLMNOPQR"
                                                       << "abcdefghiJKLMNOPQR";
        QTest::newRow(row("Chinese refused").constData()) << f << QStringLiteral("4403张05") << "440305";
        // The class 0-9 covers ASCII digits only. The two full-width digits are dropped and the
        // four ASCII ones around them stay, giving "4405".
        QTest::newRow(row("full-width digits refused").constData())
            << f << QStringLiteral("44０３05") << "4405";
        QTest::newRow(row("accented letter refused").constData()) << f << QStringLiteral("44é03") << "4403";
    }

    for (const QString& f : NameFields) {
        auto row = [&f](const char* what) {
            return (f + QStringLiteral(": ") + QLatin1String(what)).toUtf8();
        };
        QTest::newRow(row("two characters").constData())
            << f << QStringLiteral("张三") << QStringLiteral("张三");
        QTest::newRow(row("one character").constData()) << f << QStringLiteral("李") << QStringLiteral("李");
        // The name pattern ends in + and so has no upper limit, unlike the nickname and the ID
        // card number.
        QTest::newRow(row("long name").constData())
            << f << QStringLiteral("欧阳娜娜娜娜娜娜娜娜娜娜娜娜娜娜娜娜娜娜")
            << QStringLiteral("欧阳娜娜娜娜娜娜娜娜娜娜娜娜娜娜娜娜娜娜");
        QTest::newRow(row("first and last of the range").constData())
            << f << QStringLiteral("一龥") << QStringLiteral("一龥");
        // The accepted range runs from U+4E00 to U+9FA5. Of the three characters typed here,
        // U+4DFF and U+9FA6 lie one step outside it, so only the middle one is kept.
        QTest::newRow(row("just below and above the range refused").constData())
            << f << QString(QChar(0x4dff)) + QChar(0x4e00) + QChar(0x9fa6) << QString(QChar(0x4e00));
        QTest::newRow(row("Latin letters refused").constData())
            << f << QStringLiteral("张a三Z") << QStringLiteral("张三");
        QTest::newRow(row("digits refused").constData())
            << f << QStringLiteral("张3三") << QStringLiteral("张三");
        QTest::newRow(row("space refused").constData())
            << f << QStringLiteral("张 三") << QStringLiteral("张三");
        QTest::newRow(row("middle dot refused").constData())
            << f << QStringLiteral("阿依·古丽") << QStringLiteral("阿依古丽");
        QTest::newRow(row("katakana middle dot refused").constData())
            << f << QStringLiteral("阿依・古丽") << QStringLiteral("阿依古丽");
        QTest::newRow(row("Chinese punctuation refused").constData())
            << f << QStringLiteral("张，三。") << QStringLiteral("张三");
        // This zero is U+3007, outside the accepted range even though it is used in Chinese text.
        // Refusing it as the first character leaves the field empty and ready for the next one.
        QTest::newRow(row("ideographic zero refused").constData())
            << f << QStringLiteral("〇张") << QStringLiteral("张");
    }
}

void TestProfileInput::typing()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    viprulesInfo dialog;
    // QFETCH has declared a local variable named field, which hides the helper function. The
    // leading :: reaches the function.
    QLineEdit* edit = ::field(dialog, field);
    QVERIFY(edit);
    typeInto(edit, typed);
    QCOMPARE(edit->text(), kept);
}

void TestProfileInput::inputMethodCommit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("commits");
    QTest::addColumn<QString>("kept");

    for (const QString& f : NameFields) {
        auto row = [&f](const char* what) {
            return (f + QStringLiteral(": ") + QLatin1String(what)).toUtf8();
        };
        QTest::newRow(row("a name in two picks").constData())
            << f << QStringList{QStringLiteral("诸葛"), QStringLiteral("亮")} << QStringLiteral("诸葛亮");
        QTest::newRow(row("a pick with a Latin letter refused whole").constData())
            << f << QStringList{QStringLiteral("张"), QStringLiteral("三a")} << QStringLiteral("张");
        QTest::newRow(row("a pick with the middle dot refused whole").constData())
            << f << QStringList{QStringLiteral("阿依"), QStringLiteral("·古丽")} << QStringLiteral("阿依");
    }
    // The first pick has 14 characters and the second 3, together 17. The second is dropped
    // entirely rather than cut to the two characters that would still fit.
    QTest::newRow("nickname: a pick past sixteen refused whole")
        << "lineEdit" << QStringList{QStringLiteral("云端玩家云端玩家云端玩家云端"), QStringLiteral("玩家的")}
        << QStringLiteral("云端玩家云端玩家云端玩家云端");
    QTest::newRow("ID card: a Chinese pick refused")
        << "lineEdit_2" << QStringList{"4403", QStringLiteral("号")} << "4403";
}

void TestProfileInput::inputMethodCommit()
{
    QFETCH(QString, field);
    QFETCH(QStringList, commits);
    QFETCH(QString, kept);

    viprulesInfo dialog;
    QLineEdit* edit = ::field(dialog, field);
    for (const QString& c : commits)
        commitInto(edit, c);
    QCOMPARE(edit->text(), kept);
}

void TestProfileInput::paste_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");

    for (const QString& f : NameFields) {
        auto row = [&f](const char* what) {
            return (f + QStringLiteral(": ") + QLatin1String(what)).toUtf8();
        };
        QTest::newRow(row("pure Chinese name taken").constData())
            << f << "" << QStringLiteral("司马相如") << QStringLiteral("司马相如");
        QTest::newRow(row("appended to a name").constData())
            << f << QStringLiteral("张") << QStringLiteral("三丰") << QStringLiteral("张三丰");
        QTest::newRow(row("Chinese mixed with Latin refused").constData())
            << f << "" << QStringLiteral("张San") << "";
        QTest::newRow(row("mixed paste leaves the name as it was").constData())
            << f << QStringLiteral("张") << QStringLiteral("三feng") << QStringLiteral("张");
        // Pasted text is not trimmed, so a single trailing space is enough to refuse an otherwise
        // good name.
        QTest::newRow(row("trailing space refused").constData()) << f << "" << QStringLiteral("李四 ") << "";
        QTest::newRow(row("middle dot refused").constData()) << f << "" << QStringLiteral("阿依·古丽") << "";
    }
    for (const QString& f : IdCardFields) {
        auto row = [&f](const char* what) {
            return (f + QStringLiteral(": ") + QLatin1String(what)).toUtf8();
        };
        QTest::newRow(row("eighteen taken").constData()) << f << ""
                                                         << "44030519900101123X"
                                                         << "44030519900101123X";
        QTest::newRow(row("nineteen refused whole").constData()) << f << ""
                                                                 << "44030519900101123X7"
                                                                 << "";
        // Ten characters are present and nine are pasted. Either part would pass alone, but the
        // validator sees all 19 and the field keeps its ten.
        QTest::newRow(row("too long together refused").constData()) << f << "4403051990"
                                                                    << "010112345"
                                                                    << "4403051990";
        QTest::newRow(row("with hyphens refused").constData()) << f << ""
                                                               << "440305-19900101-123X"
                                                               << "";
    }
    QTest::newRow("nickname: twenty refused whole") << "lineEdit"
                                                    << ""
                                                    << "abcdefghijklmnopqrst"
                                                    << "";
    QTest::newRow("nickname: too long together refused")
        << "lineEdit" << QStringLiteral("云端玩家") << "abcdefghijklm" << QStringLiteral("云端玩家");
    // Four characters plus twelve make exactly 16, the upper limit. The row above pastes thirteen,
    // reaches 17 and is refused.
    QTest::newRow("nickname: sixteen together taken")
        << "lineEdit" << QStringLiteral("云端玩家") << "abcdefghijkl"
        << QStringLiteral("云端玩家abcdefghijkl");
}

void TestProfileInput::paste()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);

    viprulesInfo dialog;
    QLineEdit* edit = ::field(dialog, field);
    // A validator does not block setText, so the start text must itself fit the field's pattern;
    // otherwise the row would not show how the paste alone is treated.
    edit->setText(before);
    pasteInto(edit, pasted);
    QCOMPARE(edit->text(), kept);
}

void TestProfileInput::fieldLook_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("nickname") << "lineEdit"
                              << "^.{4,16}$" << QStringLiteral("请输入昵称");
    // This pattern has no ^ and $, unlike the others. QRegExpValidator matches against the whole
    // text, so the length of 18 is still enforced.
    QTest::newRow("ID card, page 0") << "lineEdit_2"
                                     << "[a-zA-Z0-9]{18}" << QStringLiteral("请输入身份证号");
    QTest::newRow("name, page 0") << "lineEdit_3" << QStringLiteral("^[一-龥]+$")
                                  << QStringLiteral("请输入姓名");
    QTest::newRow("ID card, page 2") << "lineEdit_4"
                                     << "[a-zA-Z0-9]{18}" << QStringLiteral("请输入身份证号");
    QTest::newRow("name, page 2") << "lineEdit_5" << QStringLiteral("^[一-龥]+$")
                                  << QStringLiteral("请输入姓名");
}

void TestProfileInput::fieldLook()
{
    QFETCH(QString, field);
    QFETCH(QString, pattern);
    QFETCH(QString, placeholder);

    viprulesInfo dialog;
    QLineEdit* edit = ::field(dialog, field);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(edit->placeholderText(), placeholder);
    QCOMPARE(edit->styleSheet(),
             QStringLiteral("background:transparent;border-width:0;border-style:outset;color:#ffffff;"));
    // family() returns the requested name, not the font the system finally picks, so the check
    // does not depend on the font being installed.
    QCOMPARE(edit->font().family(), QStringLiteral("Microsoft YaHei"));
    QCOMPARE(edit->font().pointSize(), 13);
    // The weight lies between QFont::DemiBold (63) and QFont::Bold (75), so the number is compared
    // directly.
    QCOMPARE(edit->font().weight(), 65);
    QVERIFY(!edit->font().italic());

    auto* validator = qobject_cast<const QRegExpValidator*>(edit->validator());
    QVERIFY(validator);
    // With the dialog as parent, the validator is deleted together with it.
    QCOMPARE(validator->parent(), &dialog);
    QCOMPARE(validator->regExp().pattern(), pattern);
    QCOMPARE(validator->regExp().caseSensitivity(), Qt::CaseSensitive);
    QCOMPARE(validator->regExp().patternSyntax(), QRegExp::RegExp);
}

void TestProfileInput::eachFieldHasItsOwnValidator()
{
    viprulesInfo dialog;
    QSet<const QValidator*> validators;
    for (const char* name : {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5"})
        validators.insert(field(dialog, name)->validator());
    // A set drops duplicates, so a validator shared by two fields would make the size smaller than
    // 5. One field without a validator would still count as an entry, which is why null is checked
    // separately.
    QCOMPARE(validators.size(), 5);
    QVERIFY(!validators.contains(nullptr));
}

void TestProfileInput::personalDataNeverInDebugOutput()
{
    const QString idCard = QStringLiteral("11010119900307663X");
    const QString name = QStringLiteral("王小明");
    testsupport::MessageCapture capture;
    // Proves that the capture works. Without this marker, an empty message list would pass the
    // search below without showing anything.
    qDebug("capture marker");
    {
        // The inner block destroys the dialog before the messages are read, so output from its
        // destructor is searched too. The capture has to exist before the dialog for the same
        // reason.
        viprulesInfo dialog;
        typeInto(dialog.ui->lineEdit_2, idCard);
        typeInto(dialog.ui->lineEdit_4, idCard);
        commitInto(dialog.ui->lineEdit_3, name);
        pasteInto(dialog.ui->lineEdit_5, name);
        // Confirms that the input really reached the dialog. If the fields had stayed empty,
        // finding no personal data in the messages would mean nothing.
        QCOMPARE(dialog.idCardNumber() + dialog.authIdCardNumber(), idCard + idCard);
        QCOMPARE(dialog.realName() + dialog.authRealName(), name + name);
        // Clearing and resetting run while the dialog still holds the data, so anything they log
        // about the old values is captured as well.
        dialog.clearInputs();
        dialog.resetProfile();
    }
    QVERIFY(capture.contains(QStringLiteral("capture marker")));
    const QStringList messages = capture.messages();
    for (const QString& m : messages) {
        // The number ends in X, which could be logged in lower case, so case is ignored. The
        // Chinese name has no case.
        QVERIFY2(!m.contains(idCard, Qt::CaseInsensitive), qPrintable(m));
        QVERIFY2(!m.contains(name), qPrintable(m));
    }
}

QTEST_MAIN(TestProfileInput)
#include "test_profile_input.moc"
