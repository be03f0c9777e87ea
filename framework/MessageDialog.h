#pragma once

#include "framework/CFramelessDialog.h"

#include <QPoint>
#include <QString>

class Ui_MessageDialog;

// Small message box with six pages: question, connecting, notice with OK,
// picture notice, notice with Cancel and an empty page.
class MessageDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit MessageDialog(QWidget* parent = nullptr);
    ~MessageDialog() override;

    void showYesNo(QString title, QString content, QString okText);
    void showYesNoText(QString title, QString content);
    void setYesNoText(QString title, QString content);
    void showConnecting(QString content);
    void setConnectingText(QString content);
    void showYes(QString title, QString content);
    void showPicture(QString picturePath, QString title, QString content);
    void showNo(QString title, QString content);
    void showBlank(QString title, QString content);

    void setOkVisible(bool visible);
    void setAllContents(QString text);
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
