#pragma once

#include <QDialog>

class QPaintEvent;
class Ui_mailDialog;

// The mail box popup: activity list, notice list and notice detail pages and
// the one-click read button. It keeps no data: the main window fills its
// lists through ui and receives every reply to its requests.
class mailDialog : public QDialog
{
    Q_OBJECT
public:
    explicit mailDialog(QWidget* parent = nullptr);
    ~mailDialog() override;

    Ui_mailDialog* ui;

public slots:
    void on_system_mail();
    void on_system_mail2();
    void on_read_one();

protected:
    void paintEvent(QPaintEvent* event) override;
};
