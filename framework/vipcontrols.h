#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture card with a caption for the VIP area.
class vipcontrols : public QWidget
{
    Q_OBJECT
public:
    explicit vipcontrols(QWidget* parent = nullptr);

    void setImagePath(QString path);
    void setText(QString text);
    // A round copy of the source, 2 x radius on a side.
    static QPixmap roundedPixmap(const QPixmap& source, int radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString imagePath;
    QString caption;
};
