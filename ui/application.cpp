#include "application.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QWidget>

#include "kesit_version.h"

QString ApplicationTitle(const QString &executableFileName) {
    QString title = executableFileName.section(QLatin1Char('.'), 0, 0);
    if (title.size() > 1)
        title = title.left(1) + title.mid(1).toLower();
    return title;
}

void SetUpApplication(QApplication &app) {
    const QString title = ApplicationTitle(QFileInfo(app.applicationFilePath()).fileName());
    // The taskbar entry and the error box's caption carry this title. The
    // display name is left alone: Qt would append it to the window caption.
    app.setApplicationName(title);
    app.setApplicationVersion(QStringLiteral(KESIT_VERSION));
    app.setWindowIcon(QIcon(QStringLiteral(":/images/skyline.xpm")));
}

void ShowCentred(QWidget &window) {
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
}
