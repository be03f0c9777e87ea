#pragma once

#include <QUrl>
#include <QWidget>

// The place of a web view in a form. The view itself, and with it the web
// engine, is made only when a page is first loaded; until then the slot is a
// plain empty widget.
class WebViewSlot : public QWidget
{
    Q_OBJECT
public:
    explicit WebViewSlot(QWidget* parent = nullptr);

    // Loads the page, making the view first. False when no web engine could
    // be loaded.
    bool load(const QUrl& url);
    // The web view once made, else null.
    QWidget* view() const { return m_view; }

private:
    QWidget* m_view = nullptr;
};
