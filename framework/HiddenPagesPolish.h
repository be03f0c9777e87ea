#pragma once

#include <QObject>
#include <QSet>

class QWidget;

// Holds back the style polish of the widgets on a window's hidden stacked
// pages until each page first shows: polishing a widget builds its style
// sheet's rules and decodes every picture they name, which for pages the
// first frame never shows is start-up time and memory spent on nothing.
// Qt marks a widget polished before it sends the polish, so a held widget
// is polished here once its page is current within current pages: as its
// stack raises it, before it shows.
class HiddenPagesPolish : public QObject
{
public:
    // Holds every polish of the window's widgets from now on: make it
    // before the form is built, while its stacks show their pages.
    explicit HiddenPagesPolish(QWidget* window);

    // Once the form is built: polishes at once what lies on no hidden page
    // and keeps the rest until its page is current and raised or shown.
    void settle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Visit>
    void forEachShownHeld(QWidget* widget, Visit visit);
    void sort(QWidget* widget);
    void watch(QWidget* widget);
    bool hidden(const QWidget* widget) const;
    void release(QWidget* widget);

    QWidget* window;
    bool collecting = true;
    QSet<QObject*> held;
};
