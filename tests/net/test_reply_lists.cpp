// The bound on the entries of a reply's lists: cut in the text before it is
// parsed, at any depth, and never inside strings.
#include "net/ReplyLists.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using qob::kMaxListEntries;

namespace {

// "[0,1,...]" with that many entries, each made by entry(i).
QByteArray list(int entries, const std::function<QByteArray(int)>& entry)
{
    // A comma goes before each entry but the first: list(3, number) gives "[0,1,2]" and list(0,
    // number) gives "[]".
    QByteArray text = "[";
    for (int i = 0; i < entries; ++i)
        text += (i ? "," : "") + entry(i);
    return text + ']';
}

QByteArray number(int i)
{
    return QByteArray::number(i);
}

} // namespace

// One table serves two ways in: withBoundedLists() given the whole text, and BoundedLists fed the
// same text in pieces. Both have to give the same result for each row.
class TestReplyLists : public QObject
{
    Q_OBJECT
private slots:
    void boundedText_data();
    void boundedText();
    // Qt Test looks for a data slot named after the test, so this forwarding is what gives the
    // second test its rows.
    void boundedTextInPieces_data() { boundedText_data(); }
    void boundedTextInPieces();
    void brokenWhereCut();
    void listEntries();
};

void TestReplyLists::boundedText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray full = list(kMaxListEntries, number);
    QTest::newRow("at the bound") << full << full;
    QTest::newRow("one over") << list(kMaxListEntries + 1, number) << full;
    // The text behind the cut list has to survive: after the last entry kept come the list's own
    // bracket and "pages":3.
    QTest::newRow("far over, in the envelope")
        << R"({"status":"success","data":{"list":)" + list(5000, number) + R"(,"pages":3}})"
        << R"({"status":"success","data":{"list":)" + full + R"(,"pages":3}})";
    // The name holds a comma, both brackets and an escaped quote, none of which may count. The
    // comma in "tags" is real but belongs to the inner list, so it must not count as an entry of
    // the outer one.
    const auto withSeparatorsInStrings = [](int i) {
        return R"({"name":"a,b]\"[,)" + QByteArray::number(i) + R"(","tags":[1,2]})";
    };
    QTest::newRow("brackets, commas and quotes in strings")
        << list(kMaxListEntries + 40, withSeparatorsInStrings)
        << list(kMaxListEntries, withSeparatorsInStrings);
    // Each inner list is three over the bound and the outer one two over, so every list needs a
    // count of its own that is taken up again when an inner list closes.
    const auto nested = [](int) { return list(kMaxListEntries + 3, number); };
    QTest::newRow("lists in lists") << list(kMaxListEntries + 2, nested)
                                    << list(kMaxListEntries,
                                            [&full](int) -> const QByteArray& { return full; });
    QTest::newRow("empty lists and objects")
        << QByteArray(R"({"a":[],"b":{},"c":[[]]})") << QByteArray(R"({"a":[],"b":{},"c":[[]]})");
    // The list itself is complete and five over the bound, but the object around it never closes,
    // so not even the list is cut.
    const QByteArray unbalanced = "{\"data\":" + list(kMaxListEntries + 5, number);
    QTest::newRow("unbalanced: left whole") << unbalanced << unbalanced;
    const QByteArray mismatched = list(kMaxListEntries + 5, number).replace(']', '}');
    QTest::newRow("mismatched: left whole") << mismatched << mismatched;
    // The quote after the first bracket opens a string that never ends. All that follows is string
    // content, its brackets and commas included.
    const QByteArray openString = "[\"" + list(kMaxListEntries + 5, number) + ']';
    QTest::newRow("open string: left whole") << openString << openString;
    // An entry's first string starts with 0, 2, 4 or 6 backslashes and then one more before the
    // quote. For i = 1 that makes three: one escaped backslash and an escaped quote, so the string
    // runs on past the bracket. In "b" the run is two, and there the quote does close the string.
    const auto backslashes = [](int i) {
        return R"({"a":")" + QByteArray(2 * (i % 4), '\\') + R"(\"]","b":"x\\"})";
    };
    QTest::newRow("runs of backslashes before quotes")
        << list(kMaxListEntries + 9, backslashes) << list(kMaxListEntries, backslashes);
    // The brackets with 300 commas look like a list, but the quote and brace after them stay open,
    // so the bytes have to come back unchanged.
    const QByteArray picture = "\x89PNG\r\n[" + QByteArray(300, ',') + "]\"{";
    QTest::newRow("no JSON: kept whole") << picture << picture;
}

void TestReplyLists::boundedText()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    const QByteArray bounded = qob::withBoundedLists(json);
    QCOMPARE(bounded, expected);
    // What is kept of valid JSON is valid JSON.
    QJsonParseError error{};
    // Only rows that parse before the cut have to parse after it; those left whole are invalid on
    // both sides.
    QJsonDocument::fromJson(json, &error);
    if (error.error == QJsonParseError::NoError) {
        QJsonDocument::fromJson(bounded, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }
}

// As it arrives, cut anywhere: in strings, escapes and runs of backslashes.
void TestReplyLists::boundedTextInPieces()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    // Size 1 puts a break between all neighbouring bytes, while 4096 takes the shorter rows in one
    // piece. Each size needs a new BoundedLists, since the object carries its state from one feed
    // to the next.
    for (const int pieceSize : {1, 2, 3, 7, 4096}) {
        qob::BoundedLists lists;
        for (int at = 0; at < json.size(); at += pieceSize)
            lists.feed(json.mid(at, pieceSize));
        // Asked only after the last piece, as a text under way still has brackets open. When it is
        // false, the caller falls back on its own copy of the text, so that copy has to be kept
        // until then.
        const bool balanced = lists.balanced();
        QCOMPARE(balanced ? lists.take() : json, expected);
    }
}

// A bracket that closes the wrong thing among the entries left out: what is
// kept, "[0,...,127]", would read as valid JSON.
void TestReplyLists::brokenWhereCut()
{
    // The list now ends in "{]": a brace opened beyond the last entry kept and closed by the wrong
    // bracket.
    const QByteArray json = list(kMaxListEntries + 3, number).replace("]", "{]");
    qob::BoundedLists lists;
    lists.feed(json);
    QVERIFY(lists.brokenWhereCut());
    QVERIFY(!lists.balanced());
    // Here the wrong bracket comes after two entries, before anything is left out. The text is
    // unbalanced as well, but brokenWhereCut() stays false, which keeps the two cases apart.
    qob::BoundedLists brokenEarly;
    brokenEarly.feed("[1,2}" + list(kMaxListEntries + 3, number));
    QVERIFY(!brokenEarly.brokenWhereCut());
    QVERIFY(!brokenEarly.balanced());
}

void TestReplyLists::listEntries()
{
    // This bound works on values already parsed. Since each entry equals its index, the first and
    // last show that the front of the list is kept, in order.
    const QJsonDocument longList = QJsonDocument::fromJson(list(kMaxListEntries * 3, number));
    const QJsonArray kept = qob::listEntries(longList.array());
    QCOMPARE(kept.size(), kMaxListEntries);
    QCOMPARE(kept.first().toInt(), 0);
    QCOMPARE(kept.last().toInt(), kMaxListEntries - 1);
    QCOMPARE(qob::listEntries(QJsonArray{1, 2}), (QJsonArray{1, 2}));
    // A value that is no array counts as a list without entries, even an object that has members.
    QVERIFY(qob::listEntries(QJsonObject{{"a", 1}}).isEmpty());
    QVERIFY(qob::listEntries(QJsonValue(7)).isEmpty());
}

QTEST_GUILESS_MAIN(TestReplyLists)
#include "test_reply_lists.moc"
