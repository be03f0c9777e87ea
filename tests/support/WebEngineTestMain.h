#pragma once

// main() for tests that load the web engine. LeakSanitizer cannot stop the
// engine's own threads, so under it the test ends as soon as its results are
// out; everything the test made before that is still checked by ASan.

#include "Sanitizers.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

inline int endWebEngineTest(int result)
{
#if defined(LUMORA_TEST_ASAN)
    std::fflush(nullptr);
    std::_Exit(result);
#endif
    return result;
}

} // namespace testsupport

// The program sets the shared GL context before its application object; the
// tests do the same.
#define LUMORA_WEBENGINE_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                          \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return testsupport::endWebEngineTest(QTest::qExec(&tc, argc, argv));                                 \
    }
