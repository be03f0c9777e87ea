/*
 * Reads a pager button's label as a page number: "12" gives 12, while "...", "0" and "-3" give 0.
 */
#include "framework/PageLabels.h"

#include <QAbstractButton>

namespace pager {

int pageOnLabel(const QAbstractButton* button)
{
    if (!button)
        return 0;
    bool ok = false;
    const int number = button->text().trimmed().toInt(&ok);
    return ok && number > 0 ? number : 0;
}

} // namespace pager
