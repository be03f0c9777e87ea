#pragma once

class QAbstractButton;

// The five numbered buttons of a list pager move their labels with the pages
// shown, so a button stands for the page on its label, never its place.
namespace pager {

// The page number a button's label shows ("7" and " 7" alike); 0 for none.
int pageOnLabel(const QAbstractButton* button);

} // namespace pager
