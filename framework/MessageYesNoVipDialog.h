#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>

class Ui_MessageYesNoVipDialog;

// The settings dialog: what the main window's close button does (tray or
// quit) and whether the client starts with the desktop. It decides and
// stores nothing; its owner presets, connects and reads the form's widgets
// through `ui`.
class MessageYesNoVipDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit MessageYesNoVipDialog(QWidget* parent = nullptr);
    ~MessageYesNoVipDialog() override;

    // The dialog has no place for a notice: the call is accepted and changes nothing.
    void setContent(int kind, const QString& text1, const QString& text2);
    QString marginsText() const;

    Ui_MessageYesNoVipDialog* ui;

signals:
    void okMessage();
    void cancelMessage();

private slots:
    void on_btnMenu_Close_clicked();
    void on_ok_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
