/*
 * Declares a frameless message box that reports the user's answer through the signals okMessage()
 * and cancelMessage(), with its widgets kept in a form object behind a pointer. The show and set
 * calls take plain text, so a caller can use the box without knowing the form. The free function
 * at the end serves more than this class: the marginsText() of several sibling boxes passes it its
 * own contentsMargins() and contentsRect().
 */
#pragma once

#include "framework/CFramelessDialog.h"

#include <QPoint>
#include <QString>

// Forward declaration only: code that uses what form() returns needs the full definition of the
// form class.
class Ui_MessageDialog;

// Small message box with six pages: question, connecting, notice with OK,
// picture notice, notice with Cancel and an empty page.
class MessageDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit MessageDialog(QWidget* parent = nullptr);
    ~MessageDialog() override;

    void showYesNo(const QString& title, const QString& content, const QString& okText);
    void showYesNoText(const QString& title, const QString& content);
    void setYesNoText(const QString& title, const QString& content);
    void showConnecting(const QString& content);
    void setConnectingText(const QString& content);
    void showYes(const QString& title, const QString& content);
    void showPicture(const QString& picturePath, const QString& title, const QString& content);
    void showNo(const QString& title, const QString& content);
    void showBlank(const QString& title, const QString& content);

    void setOkVisible(bool visible);
    void setAllContents(const QString& text);
    QString marginsText() const;

    Ui_MessageDialog* form() const { return ui; }

signals:
    void okMessage();
    void cancelMessage();

private slots:
    void on_btnMenu_Close_clicked();
    void on_ok_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initCloseButtons();

    QPoint dragPosition;
    Ui_MessageDialog* ui;
};

QString framelessMarginsText(const QMargins& margins, const QRect& contents);
