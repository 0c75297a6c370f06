/*
 * Generates a main() that runs one QObject class through Qt Test.
 */
#include <QTest>
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "program_tests.moc"
