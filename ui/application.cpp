#include "ui/application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include "kesit_version.h"

QString ApplicationTitle(const QString &executableFileName) {
    QString title = executableFileName.section(QLatin1Char('.'), 0, 0);
    if (title.size() > 1)
        title = title.left(1) + title.mid(1).toLower();
    return title;
}

void LoadQtTranslations(QApplication &app) {
    // Qt's own texts (the file dialog, a field's context menu) in Turkish,
    // as the window's are, unless the system asks for English.
    if (QLocale::system().language() == QLocale::English)
        return;
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}

void SetUpApplication(QApplication &app) {
    const QString title = ApplicationTitle(QFileInfo(app.applicationFilePath()).fileName());
    // The taskbar entry and the error box's caption carry this title. The
    // display name is left alone: Qt would append it to the window caption.
    app.setApplicationName(title);
    app.setApplicationVersion(QStringLiteral(KESIT_VERSION));
    app.setWindowIcon(QIcon(QStringLiteral(":/images/skyline.xpm")));
    LoadQtTranslations(app);
}

QPoint CentredFramePosition(const QRect &available, const QSize &frameSize) {
    return available.topLeft() + QPoint((available.width() - frameSize.width()) / 2,
                                        (available.height() - frameSize.height()) / 2);
}

namespace {

// Centres the window again at its first exposure, when the window manager
// has put its frame around it and the frame's size is known.
class FrameCentring : public QObject {
  public:
    FrameCentring(QWidget &window, const QRect &available)
        : QObject(window.windowHandle()), window_(&window), available_(available) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Expose && window_) {
            const QPoint wanted = CentredFramePosition(available_, window_->frameGeometry().size());
            if (window_->frameGeometry().topLeft() != wanted)
                window_->move(wanted);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<QWidget> window_;
    QRect available_;
};

} // namespace

void ShowCentred(QWidget &window) {
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = window.screen();
    if (!screen) {
        window.show();
        return;
    }
    const QRect available = screen->availableGeometry();
    // move() places the frame's corner; before the first show the frame is
    // not known and frameGeometry() is the client area alone.
    window.move(CentredFramePosition(available, window.frameGeometry().size()));
    window.show();
    if (QWindow *handle = window.windowHandle())
        handle->installEventFilter(new FrameCentring(window, available));
}

std::optional<QString> CommandLineAnswer(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Kesit Donatı Hesabı: sizes the bending reinforcement of a reinforced-concrete\n"
        "beam section in a window. Enter the design strengths (kg/cm2), the cover,\n"
        "the section (cm) and the moments (t*cm); OK or F9 shows the tension steel\n"
        "Ast and the compression steel Asb in cm2. Enter moves to the next field.\n"
        "Without options, opens the window."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    // Options Qt itself takes (-platform, -style ...) and anything else are
    // not this parser's business: they never stop the window from opening.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.parse(arguments);
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know the
        // program's name; it is the one this program was started as.
        QString text = parser.helpText();
        text.replace(QLatin1String("<executable_name>"),
                     QFileInfo(arguments.value(0, QStringLiteral("kesit"))).fileName());
        return text;
    }
    if (parser.isSet(version))
        return QStringLiteral("kesit " KESIT_VERSION "\n");
    return std::nullopt;
}
