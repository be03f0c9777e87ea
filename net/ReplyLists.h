#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QVector>

#include <utility>

namespace qob {

// The lists the service sends hold tens of entries a page. A reply that lists
// more is read only this far, so that no reply within the body bound turns
// into thousands of widgets, tiles, records or picture downloads.
constexpr int kMaxListEntries = 128;

// The first kMaxListEntries entries of a reply's list, in order; a value that
// is no array gives none.
QJsonArray listEntries(const QJsonValue& list);

// Keeps of a JSON text, fed piece by piece as it arrives, every list at any
// depth cut to its first kMaxListEntries entries, all that any handler reads
// of it; found by its brackets, before anything is parsed, so that a large
// body is never held whole. Text that does not begin as an object or an
// array is kept whole.
class BoundedLists
{
public:
    void feed(const char* data, int size);
    void feed(const QByteArray& text) { feed(text.constData(), text.size()); }
    // Whether entries were left out.
    bool cut() const { return m_wasCut; }
    // Whether the text so far is whole: brackets matched, strings closed.
    bool balanced() const { return !m_broken && !m_inString && m_open.isEmpty(); }
    // A text whose brackets went wrong inside entries that were left out can
    // no longer be told apart from valid JSON by what is kept of it.
    bool brokenWhereCut() const { return m_brokenWhereCut; }
    QByteArray take() { return std::exchange(m_kept, QByteArray()); }

private:
    enum class Kind
    {
        Unknown,
        Json,
        Other
    };

    // Where the open string ends (its closing quote), or end.
    const char* stringEnd(const char* p, const char* end);

    QByteArray m_kept;
    Kind m_kind = Kind::Unknown;
    // The open arrays and objects, and for each the separators seen in it.
    QVector<char> m_open;
    QVector<int> m_separators;
    bool m_inString = false;
    bool m_escaped = false;
    bool m_broken = false;
    bool m_wasCut = false;
    bool m_brokenWhereCut = false;
    // While an array's entries past the bound are left out: its depth.
    int m_cutDepth = 0;
};

// The whole text at once; unbalanced text is given back whole, for the
// parser to refuse.
QByteArray withBoundedLists(const QByteArray& json);

} // namespace qob
