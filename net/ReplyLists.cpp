#include "net/ReplyLists.h"

#include <QVector>

namespace qob {

QJsonArray listEntries(const QJsonValue& list)
{
    const QJsonArray all = list.toArray();
    if (all.size() <= kMaxListEntries)
        return all;
    QJsonArray kept;
    for (int i = 0; i < kMaxListEntries; ++i)
        kept.append(all.at(i));
    return kept;
}

QByteArray withBoundedLists(const QByteArray& json)
{
    QByteArray kept;
    kept.reserve(qMin(json.size(), 1 << 20));
    // The open arrays and objects, and for each the separators seen in it.
    QVector<char> open;
    QVector<int> separators;
    bool inString = false;
    bool escaped = false;
    // While an array's entries past the bound are left out: its depth.
    int cutDepth = 0;
    for (const char c : json) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            open.append(c);
            separators.append(0);
        } else if (c == ']' || c == '}') {
            if (open.isEmpty() || open.last() != (c == ']' ? '[' : '{'))
                return json;
            open.removeLast();
            separators.removeLast();
            if (cutDepth > open.size())
                cutDepth = 0;
        } else if (c == ',' && !cutDepth && !open.isEmpty() && open.last() == '[' &&
                   ++separators.last() >= kMaxListEntries) {
            cutDepth = open.size();
        }
        if (!cutDepth)
            kept.append(c);
    }
    // Unbalanced: left whole, for the parser to refuse.
    return inString || !open.isEmpty() ? json : kept;
}

} // namespace qob
