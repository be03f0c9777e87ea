#include <QtTest>
class TestRecordsDialog : public QObject { Q_OBJECT };
QTEST_MAIN(TestRecordsDialog)
#include "test_records_dialog.moc"
