#pragma once

#include <QRadioButton>
#include <QString>

// Option of the in-session panel, painted from a picture and its own caption.
// Mouse handling, checking and signals are QRadioButton's.
class SZRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit SZRadioButton(QWidget* parent = nullptr);

    // Hides QAbstractButton::setText: only this caption is painted, the
    // button's own text stays empty.
    void setText(QString text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString caption;
};
