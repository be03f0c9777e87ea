#pragma once

#include <QPushButton>
#include <QString>

class QLabel;

// A round picture button that reports hovering and clicks at the press itself.
class iconbtn : public QPushButton
{
    Q_OBJECT
public:
    explicit iconbtn(QWidget* parent = nullptr);

    void setIconImage(QString path);
    void resetIconImage();
    QLabel* iconLabelWidget() const { return iconLabel; }

signals:
    void show_Delete();
    void hide_Delete();
    void change_freetime();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString iconPath = QStringLiteral(":/ui/btn_service.png");
    QLabel* iconLabel;
};
