#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>

class Ui_MessageYesNoDialog;

// One-line confirmation with a close button; its buttons only hide it, so a
// kept box can be filled and shown again.
class MessageYesNoDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit MessageYesNoDialog(QWidget* parent = nullptr);
    ~MessageYesNoDialog() override;

    void setContent(const QString& content, const QString& okText);
    QString marginsText() const;

    Ui_MessageYesNoDialog* form() const { return ui; }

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

private:
    Ui_MessageYesNoDialog* ui;
};
