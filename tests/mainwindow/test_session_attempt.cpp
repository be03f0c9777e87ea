// The session attempt's phases: the order an attempt goes through, and the
// tear-down that ends it from wherever it is.
#include "mainwindow/SessionAttempt.h"

#include <QtTest>

using Phase = SessionAttempt::Phase;
// Needed to carry a Phase through addColumn() and QFETCH; it has to stand at global scope, outside
// the namespace below.
Q_DECLARE_METATYPE(SessionAttempt::Phase)

namespace {

// Brings a fresh attempt to `phase` by the road a session takes.
SessionAttempt at(Phase phase)
{
    SessionAttempt attempt(7);
    // Listed in the order moveTo() accepts. Over is not on this road: it is reached through end()
    // alone.
    const Phase road[] = {Phase::Queued, Phase::Assigned, Phase::Billed, Phase::Leaving};
    if (phase == Phase::Over) {
        attempt.end();
        return attempt;
    }
    for (Phase step : road) {
        // Checked before each step, so Asking takes no step at all. For Billed the attempt moves
        // to Queued, Assigned and Billed, then stops before Leaving; for Leaving the list simply
        // runs out.
        if (attempt.phase() == phase)
            break;
        attempt.moveTo(step);
    }
    return attempt;
}

} // namespace

class TestSessionAttempt : public QObject
{
    Q_OBJECT

private slots:
    void startsAsking();
    void moves_data();
    void moves();
    void endsFromEveryPhase_data();
    void endsFromEveryPhase();
};

void TestSessionAttempt::startsAsking()
{
    const SessionAttempt attempt(42);
    QCOMPARE(attempt.number(), quint64(42));
    QCOMPARE(attempt.phase(), Phase::Asking);
    QVERIFY(!attempt.isOver());
    QVERIFY(!attempt.leaveWhenBilled);
    QVERIFY(!attempt.downReturnSent);
    QVERIFY(!attempt.clientStopAsked);
}

void TestSessionAttempt::moves_data()
{
    QTest::addColumn<Phase>("from");
    QTest::addColumn<Phase>("to");
    QTest::addColumn<bool>("follows");
    QTest::newRow("asked, queued") << Phase::Asking << Phase::Queued << true;
    // Queued may be skipped, when no wait comes before the assignment.
    QTest::newRow("asked, assigned at once") << Phase::Asking << Phase::Assigned << true;
    QTest::newRow("queued, assigned") << Phase::Queued << Phase::Assigned << true;
    QTest::newRow("assigned, billed") << Phase::Assigned << Phase::Billed << true;
    // The one repeat that is accepted; a second Queued below is refused.
    QTest::newRow("billed again after a relink") << Phase::Billed << Phase::Billed << true;
    QTest::newRow("billed, leaving") << Phase::Billed << Phase::Leaving << true;
    QTest::newRow("leaving before any bill") << Phase::Assigned << Phase::Leaving << false;
    QTest::newRow("queued again once assigned") << Phase::Assigned << Phase::Queued << false;
    QTest::newRow("queued twice") << Phase::Queued << Phase::Queued << false;
    QTest::newRow("asking again") << Phase::Queued << Phase::Asking << false;
    QTest::newRow("billed while leaving") << Phase::Leaving << Phase::Billed << false;
    QTest::newRow("assigned while leaving") << Phase::Leaving << Phase::Assigned << false;
    // Over is final: none of the four later phases can follow it.
    QTest::newRow("over, then queued") << Phase::Over << Phase::Queued << false;
    QTest::newRow("over, then assigned") << Phase::Over << Phase::Assigned << false;
    QTest::newRow("over, then billed") << Phase::Over << Phase::Billed << false;
    QTest::newRow("over, then leaving") << Phase::Over << Phase::Leaving << false;
}

// An attempt goes forward only; a move that does not follow keeps its phase.
void TestSessionAttempt::moves()
{
    QFETCH(Phase, from);
    QFETCH(Phase, to);
    QFETCH(bool, follows);
    SessionAttempt attempt = at(from);
    // Makes sure at() really arrived, since it ignores what moveTo() returns.
    QCOMPARE(attempt.phase(), from);
    // The return value is checked as well as the phase, because for Billed to Billed the phase
    // alone cannot tell an accepted move from a refused one.
    QCOMPARE(attempt.moveTo(to), follows);
    QCOMPARE(attempt.phase(), follows ? to : from);
}

void TestSessionAttempt::endsFromEveryPhase_data()
{
    QTest::addColumn<Phase>("from");
    for (Phase phase :
         {Phase::Asking, Phase::Queued, Phase::Assigned, Phase::Billed, Phase::Leaving, Phase::Over})
        QTest::newRow(SessionAttempt::phaseName(phase)) << phase;
}

void TestSessionAttempt::endsFromEveryPhase()
{
    QFETCH(Phase, from);
    SessionAttempt attempt = at(from);
    // In the Over row at() has already ended the attempt, so this is a second end(), which must
    // leave it over.
    attempt.end();
    QVERIFY(attempt.isOver());
    QCOMPARE(attempt.phase(), Phase::Over);
    QVERIFY(attempt.in({Phase::Over}));
    // The five other phases together must not match, so in() is tested for a list without the
    // current phase as well as for one with it.
    QVERIFY(!attempt.in({Phase::Asking, Phase::Queued, Phase::Assigned, Phase::Billed, Phase::Leaving}));
}

QTEST_MAIN(TestSessionAttempt)
#include "test_session_attempt.moc"
