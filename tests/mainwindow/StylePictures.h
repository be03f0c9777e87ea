#pragma once

#include <QImageReader>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

// Every picture that the style sheets of these widgets and their descendants
// name: counted into `count`; those that cannot be read come back as
// "object: path".
inline QStringList unreadableStylePictures(std::initializer_list<QWidget*> roots, int& count)
{
    static const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    QStringList unreadable;
    count = 0;
    for (QWidget* root : roots) {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* widget : widgets) {
            auto it = url.globalMatch(widget->styleSheet());
            while (it.hasNext()) {
                const QString path = it.next().captured(1);
                ++count;
                if (!QImageReader(path).canRead())
                    unreadable << widget->objectName() + QLatin1String(": ") + path;
            }
        }
    }
    return unreadable;
}
