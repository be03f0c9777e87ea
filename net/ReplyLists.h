#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>

namespace qob {

// The lists the service sends hold tens of entries a page. A reply that lists
// more is read only this far, so that no reply within the body bound turns
// into thousands of widgets, tiles, records or picture downloads.
constexpr int kMaxListEntries = 128;

// The first kMaxListEntries entries of a reply's list, in order; a value that
// is no array gives none.
QJsonArray listEntries(const QJsonValue& list);

// The JSON text with every list, at any depth, cut to its first
// kMaxListEntries entries, all that any handler reads of it; found by its
// brackets, before anything is parsed. Entries past the bound are not read,
// so their faults go unseen; unbalanced text is given back whole.
QByteArray withBoundedLists(const QByteArray& json);

} // namespace qob
