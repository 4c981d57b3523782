#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QApplication;
class QWidget;

// The application's title: the executable's file name up to its first
// period, every letter after the first in lower case ("KESIT.EXE" gives
// "Kesit", "kesit" stays "kesit").
QString ApplicationTitle(const QString &executableFileName);

// Names the application after its executable, gives it the project's
// version and the skyline icon, and Qt's own texts in Turkish (Debian's
// qt6-translations-l10n) unless the system's language is English.
void SetUpApplication(QApplication &app);

// Where a window's frame goes so that the framed window is centred in
// `available` (a screen's area without its panels).
QPoint CentredFramePosition(const QRect &available, const QSize &frameSize);

// Shows the window centred, frame and all, on the screen the pointer is
// on. The window manager adds the frame only once the window is mapped, so
// the window is centred again when its frame is known.
void ShowCentred(QWidget &window);

// `kesit --help` and `kesit --version`: the text to print, or nothing when
// the arguments ask for the window. Other arguments are left to Qt and the
// window opens as always.
std::optional<QString> CommandLineAnswer(const QStringList &arguments);
