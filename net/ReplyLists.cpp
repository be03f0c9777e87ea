/*
 * Cuts long lists in replies down to kMaxListEntries, either in a parsed value or in raw JSON text
 * that arrives in pieces. For raw text, feed() follows strings and brackets across pieces and
 * copies only what is to be kept; callers check balanced() once the last piece is in and then
 * take() the result.
 */
#include "net/ReplyLists.h"

#include <cstring>
#include <utility>

namespace qob {

QJsonArray listEntries(const QJsonValue& list)
{
    QJsonArray all = list.toArray();
    if (all.size() <= kMaxListEntries)
        return all;
    QJsonArray kept;
    for (int i = 0; i < kMaxListEntries; ++i)
        kept.append(all.at(i));
    return kept;
}

// An even run of backslashes before a quote leaves it closing the string, an odd run escapes it:
// \\" ends the string, \" does not. When a piece ends in an odd run, m_escaped makes the next call
// skip its first character.
const char* BoundedLists::stringEnd(const char* p, const char* end)
{
    // Most of a body is text in strings: its quotes are found by the C
    // library, and only the backslashes right before each are counted.
    if (m_escaped) {
        m_escaped = false;
        ++p;
    }
    const char* const from = p;
    while (p < end) {
        const auto* quote = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        const char* const runEnd = quote ? quote : end;
        const char* run = runEnd;
        while (run != from && run[-1] == '\\')
            --run;
        const bool escaped = (runEnd - run) % 2 == 1;
        if (!quote) {
            m_escaped = escaped;
            return end;
        }
        if (!escaped) {
            m_inString = false;
            return quote;
        }
        p = quote + 1;
    }
    return end;
}

void BoundedLists::feed(const char* data, int size)
{
    const char* const end = data + size;
    const char* p = data;
    // A piece of nothing but blanks leaves the kind open for the next piece; the blanks themselves
    // are kept below.
    if (m_kind == Kind::Unknown) {
        while (p != end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
            ++p;
        if (p != end)
            m_kind = (*p == '{' || *p == '[') ? Kind::Json : Kind::Other;
    }
    if (m_kind != Kind::Json || m_broken) {
        m_kept.append(data, size);
        return;
    }
    // Kept runs are appended whole, not byte by byte: bodies run to megabytes.
    const char* keptFrom = m_cutDepth ? nullptr : data;
    for (; p != end; ++p) {
        if (m_inString) {
            p = stringEnd(p, end);
            if (p == end)
                break;
            continue;
        }
        const char c = *p;
        if (c == '"') {
            m_inString = true;
        } else if (c == '[' || c == '{') {
            m_open.append(c);
            m_separators.append(0);
        } else if (c == ']' || c == '}') {
            if (m_open.isEmpty() || m_open.last() != (c == ']' ? '[' : '{')) {
                // Kept whole from here on, for the parser to refuse.
                m_brokenWhereCut = m_cutDepth != 0;
                m_broken = true;
                m_kept.append(keptFrom ? keptFrom : p, int(end - (keptFrom ? keptFrom : p)));
                return;
            }
            m_open.removeLast();
            m_separators.removeLast();
            // The list being cut has just closed. Keeping starts again at its bracket, so the
            // shortened list is still closed properly.
            if (m_cutDepth > m_open.size()) {
                m_cutDepth = 0;
                keptFrom = p;
            }
        } else if (c == ',' && !m_cutDepth && !m_open.isEmpty() && m_open.last() == '['
                   && ++m_separators.last() >= kMaxListEntries) {
            // The 128th separator comes after the 128th entry, so the text is kept up to just
            // before that comma. A list of exactly 128 entries has 127 separators and stays whole.
            // Brackets inside the skipped part are still followed, to find the list's own end.
            m_cutDepth = m_open.size();
            m_wasCut = true;
            m_kept.append(keptFrom, int(p - keptFrom));
            keptFrom = nullptr;
        }
    }
    if (keptFrom)
        m_kept.append(keptFrom, int(end - keptFrom));
}

QByteArray withBoundedLists(const QByteArray& json)
{
    BoundedLists lists;
    lists.feed(json);
    // Returns the original text, not the kept part, when the brackets or strings do not close.
    return lists.balanced() ? lists.take() : json;
}

} // namespace qob
