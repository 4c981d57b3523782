// Starts the window exactly as the program does and, on its first paint,
// prints "shown" and its peak resident set, then quits. A launcher
// (scripts/bench_window.py) times process start to that line.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

#include "ui/application.h"
#include "ui/form1.h"

namespace {

class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, [] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("shown %ld\n", usage.ru_maxrss); // KiB
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    SetUpApplication(app);
    TForm1 Form1;
    FirstPaint firstPaint;
    Form1.installEventFilter(&firstPaint);
    ShowCentred(Form1);
    return app.exec();
}
