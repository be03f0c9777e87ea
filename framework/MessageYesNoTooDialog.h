/*
 * Declares a two-line confirmation box that its owner fills through setContent() and that answers
 * through okMessage() and the dialog result.
 */
#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>

class Ui_MessageYesNoTooDialog;

// Two-line confirmation; OK accepts, cancel rejects (and emits nothing).
class MessageYesNoTooDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit MessageYesNoTooDialog(QWidget* parent = nullptr);
    ~MessageYesNoTooDialog() override;

    void setContent(const QString& line1, const QString& line2, const QString& okText);
    QString marginsText() const;

    // The pointer is borrowed: the dialog deletes the form in its destructor, so it must not be
    // kept longer than the dialog.
    Ui_MessageYesNoTooDialog* form() const { return ui; }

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
    Ui_MessageYesNoTooDialog* ui;
};
