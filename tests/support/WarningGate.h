#pragma once

#include <QString>

namespace testsupport {

// Whether a Qt warning reports a fault that no assertion would see: a slot
// named like an automatic connection that matches nothing, an application
// attribute set too late to act, a style-sheet colour whose alpha Qt drops,
// a connection that was never made. Linked into every test, each one fails
// the test function it happens in (the whole test when it happens outside
// one); QTest::ignoreMessage does not lift it.
bool isFaultWarning(const QString& message);

} // namespace testsupport
