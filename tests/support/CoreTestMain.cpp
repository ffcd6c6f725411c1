#include <gtest/gtest.h>

#ifdef MIREL_TEST_GUI
#include <QGuiApplication>
#else
#include <QCoreApplication>
#endif

// Tests of code without windows start no QApplication: they need no window system, and core
// code that quietly needs one fails here instead of passing in a widget test program.
int main(int argc, char* argv[]) {
#ifdef MIREL_TEST_GUI
    // Test discovery runs this program without the test environment, so it must never
    // need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
