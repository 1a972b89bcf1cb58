#pragma once
// Pictures of windows and pages, kept only for a test that fails: the picture is taken where
// the test calls for it (the window may be gone by the end) and saved when the test ends
// failed, into the folder that ORVO_TEST_SHOTS names, or else into a new folder of the
// system's temporary folder that the test output names.  A passing test leaves nothing.
#include <QImage>
#include <QString>
#include <memory>

class QWidget;
namespace testing {
class TestInfo;
}

void FailureShot(QWidget* w, const QString& name);
void FailureShot(const QImage& image, const QString& name);
template <class Window>
void FailureShot(const std::unique_ptr<Window>& w, const QString& name) {
    FailureShot(w.get(), name);
}

// At the end of every test (the test program calls it): saves the test's pictures when it
// failed and forgets them; returns the files saved.
QStringList KeepFailureShots(const ::testing::TestInfo& test);
