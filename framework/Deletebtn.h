#pragma once

#include <QWidget>

class Ui_Deletebtn;

// A small popup panel with one cross button; a press outside it closes it.
class Deletebtn : public QWidget
{
    Q_OBJECT
public:
    explicit Deletebtn(QWidget* parent = nullptr);
    ~Deletebtn() override;

    Ui_Deletebtn* form() const { return ui; }

signals:
    void hide_login_btn();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_Deletebtn* ui;
};
