#include "ui/form1.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QToolTip>

#include <array>
#include <exception>
#include <string>
#include <string_view>

#include "present/numbers.h"
#include "present/wording.h"
#include "report/calculation_sheet.h"
#include "run/section_result.h"

namespace {

const QColor kWindowGrey(128, 128, 128);
const QColor kLabelTeal(0, 128, 128);
// Buttons as on a light desktop theme, whatever theme the desktop has.
const QColor kButtonFace(239, 239, 239);
const QColor kDisabledText(120, 120, 120);

// Black text on the window's own backgrounds. Colours left to the desktop
// theme would give pale text on the white fields under a dark theme.
void SetTextColour(QPalette &palette, QPalette::ColorRole role) {
    palette.setColor(role, Qt::black);
    palette.setColor(QPalette::Disabled, role, kDisabledText);
}

QFont WindowFont() {
    QFont font(QStringLiteral("Arial")); // Liberation Sans through fontconfig
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

// A lowered outline around a group of fields; it paints no background, and
// being created first it lies under the controls it frames.
QFrame *MakeBevel(QWidget *parent, const char *name, int left, int top, int width, int height) {
    auto *bevel = new QFrame(parent);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setLineWidth(1);
    QPalette palette = bevel->palette();
    palette.setColor(QPalette::Dark, QColor(64, 64, 64));
    palette.setColor(QPalette::Light, Qt::white);
    bevel->setPalette(palette);
    bevel->setGeometry(left, top, width, height);
    return bevel;
}

QLabel *MakeLabel(QWidget *parent, const char *name, int left, int top, int width, int height,
                  const char *caption) {
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText); // keeps the leading spaces as typed
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kLabelTeal);
    SetTextColour(palette, QPalette::WindowText);
    label->setPalette(palette);
    label->setGeometry(left, top, width, height);
    label->setFixedSize(width, height);
    return label;
}

QLineEdit *MakeEdit(QWidget *parent, const char *name, int left, int top, QLabel *label) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::white);
    SetTextColour(palette, QPalette::Text);
    // Selected text stays readable on the theme's highlight.
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    edit->setPalette(palette);
    edit->setGeometry(left, top, 50, 20);
    edit->setFixedSize(50, 20);
    // Screen readers find the field by its label's caption.
    edit->setAccessibleName(label->text().trimmed());
    return edit;
}

// A button image is one strip of two pictures: the normal one, then a grey
// one for the disabled button.
QIcon IconFromStrip(const QString &path) {
    const QPixmap strip(path);
    const int side = strip.height();
    QIcon icon;
    icon.addPixmap(strip.copy(0, 0, side, side), QIcon::Normal);
    icon.addPixmap(strip.copy(side, 0, side, side), QIcon::Disabled);
    return icon;
}

QPushButton *MakeButton(QWidget *parent, const char *name, int left, const char *caption,
                        const char *image, const char *accessibleName) {
    auto *button =
        new QPushButton(QIcon(IconFromStrip(QLatin1String(image))), QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setIconSize(QSize(18, 18));
    button->setFocusPolicy(Qt::NoFocus); // the focus stays in the fields
    button->setAccessibleName(QLatin1String(accessibleName));
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, kButtonFace);
    SetTextColour(palette, QPalette::ButtonText);
    button->setPalette(palette);
    button->setGeometry(left, 245, 75, 25);
    return button;
}

// A modal box with one button that reads "OK" whatever language Qt's own
// texts are in: the window's warning and fault boxes are as they always were.
void ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kesit Donatı Hesabı"));
    setWindowIcon(QIcon(QStringLiteral(":/images/skyline.xpm")));
    setFixedSize(265, 280);
    setFont(WindowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);
    setAutoFillBackground(true);

    BuildControls();
    FormCreate();
}

void TForm1::BuildControls() {
    Bevel1 = MakeBevel(this, "Bevel1", 58, 5, 150, 80);
    Bevel2 = MakeBevel(this, "Bevel2", 5, 95, 125, 105);
    Bevel3 = MakeBevel(this, "Bevel3", 135, 95, 125, 105);
    Bevel4 = MakeBevel(this, "Bevel4", 5, 205, 255, 30);

    Label1 = MakeLabel(this, "Label1", 62, 10, 85, 20, " Fcd (kg/cm2)");
    Label2 = MakeLabel(this, "Label2", 62, 35, 85, 20, " Fyd (kg/cm2)");
    Label3 = MakeLabel(this, "Label3", 62, 60, 85, 20, " Pas Payı (cm)");
    Label4 = MakeLabel(this, "Label4", 10, 100, 60, 20, " Bw (cm)");
    Label5 = MakeLabel(this, "Label5", 10, 125, 60, 20, " D (cm)");
    Label6 = MakeLabel(this, "Label6", 10, 150, 60, 20, " Bt (cm)");
    Label7 = MakeLabel(this, "Label7", 10, 175, 60, 20, " Dt (cm)");
    Label8 = MakeLabel(this, "Label8", 140, 100, 60, 20, " Mg (tcm)");
    Label9 = MakeLabel(this, "Label9", 140, 125, 60, 20, " Mq (tcm)");
    Label10 = MakeLabel(this, "Label10", 140, 150, 60, 20, " Me (tcm)");
    Label11 = MakeLabel(this, "Label11", 140, 175, 60, 20, " Mw (tcm)");
    Label12 = MakeLabel(this, "Label12", 10, 210, 60, 20, "     Ast");
    Label13 = MakeLabel(this, "Label13", 140, 210, 60, 20, "     Asb");

    Edit1 = MakeEdit(this, "Edit1", 152, 10, Label1);
    Edit2 = MakeEdit(this, "Edit2", 152, 35, Label2);
    Edit3 = MakeEdit(this, "Edit3", 152, 60, Label3);
    Edit4 = MakeEdit(this, "Edit4", 75, 100, Label4);
    Edit5 = MakeEdit(this, "Edit5", 75, 125, Label5);
    Edit6 = MakeEdit(this, "Edit6", 75, 150, Label6);
    Edit7 = MakeEdit(this, "Edit7", 75, 175, Label7);
    Edit8 = MakeEdit(this, "Edit8", 205, 100, Label8);
    Edit9 = MakeEdit(this, "Edit9", 205, 125, Label9);
    Edit10 = MakeEdit(this, "Edit10", 205, 150, Label10);
    Edit11 = MakeEdit(this, "Edit11", 205, 175, Label11);
    Edit12 = MakeEdit(this, "Edit12", 75, 210, Label12);
    Edit13 = MakeEdit(this, "Edit13", 205, 210, Label13);

    BitBtn1 = MakeButton(this, "BitBtn1", 38, "OK", ":/images/ok.xpm", "OK");
    BitBtn2 = MakeButton(this, "BitBtn2", 152, "&Close", ":/images/close.xpm", "Close");

    // Results can be selected and copied, but are no tab stops.
    for (QLineEdit *result : {Edit12, Edit13}) {
        result->setReadOnly(true);
        result->setFocusPolicy(Qt::ClickFocus);
    }
    const auto inputs = InputFields();
    for (int i = 0; i + 1 < 11; ++i)
        setTabOrder(inputs[i], inputs[i + 1]);
    for (QLineEdit *input : inputs)
        input->installEventFilter(this);
    installEventFilter(this);

    // F9 presses OK, the spreadsheet key for "calculate now": Enter moves
    // between fields and the buttons take no focus, so without it a
    // keyboard alone could not calculate.
    BitBtn1->setShortcut(QKeySequence(Qt::Key_F9));
    BitBtn1->setToolTip(QStringLiteral("Hesapla (F9)"));
    BitBtn1->setAccessibleDescription(QStringLiteral("Hesapla (F9)"));

    ReportAction = new QAction(QStringLiteral("Hesap raporu (PDF)…"), this);
    ReportAction->setShortcut(QKeySequence::Print); // Ctrl+P
    ReportAction->setShortcutContext(Qt::WindowShortcut);
    ReportAction->setEnabled(false);
    addAction(ReportAction);
    connect(ReportAction, &QAction::triggered, this, &TForm1::SaveReport);
    for (QLineEdit *result : {Edit12, Edit13}) {
        result->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(result, &QWidget::customContextMenuRequested, this, [this, result](QPoint at) {
            QMenu *menu = ResultContextMenu(result);
            menu->exec(result->mapToGlobal(at));
            delete menu;
        });
    }
    chooseReportFile_ = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Hesap raporu"),
                                            QStringLiteral("kesit.pdf"),
                                            QStringLiteral("PDF (*.pdf)"));
    };

    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
}

std::array<QLineEdit *, 11> TForm1::InputFields() const {
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11};
}

void TForm1::FormCreate() {
    Edit1->setText(QStringLiteral("130"));
    Edit2->setText(QStringLiteral("3650"));
    Edit3->setText(QStringLiteral("3"));
    for (QLineEdit *edit :
         {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13})
        edit->setText(QStringLiteral("0"));
    // As Tab and Enter do when they move into a field: typing replaces the
    // start-up value instead of adding to it.
    Edit1->selectAll();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // Keys that a result field leaves unhandled travel on to the window;
    // the key filter is not bound to the result fields.
    if (watched == this) {
        QWidget *focus = focusWidget();
        if (focus == Edit12 || focus == Edit13)
            return false;
    }
    return Edit1KeyPress(watched, static_cast<QKeyEvent *>(event));
}

bool TForm1::Edit1KeyPress(QObject *target, QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Swallowed; the move is posted so that it happens after this key
        // has been handled. Enter never starts the calculation.
        QMetaObject::invokeMethod(this, &TForm1::MoveFocusToNextField, Qt::QueuedConnection);
        return true;
    }
    if (event->text() == QLatin1String(",") && target != this) {
        // The field sees a period instead: the decimal point the reader
        // understands.
        QKeyEvent period(QEvent::KeyPress, Qt::Key_Period, event->modifiers(), QStringLiteral("."),
                         event->isAutoRepeat(), event->count());
        QCoreApplication::sendEvent(target, &period);
        return true;
    }
    return false;
}

void TForm1::MoveFocusToNextField() {
    // The tab chain holds Edit1 ... Edit11 only, so the move wraps from
    // Edit11 to Edit1.
    focusNextChild();
}

void TForm1::BitBtn1Click() {
    const auto inputs = InputFields();
    std::string texts[kesit::kFieldCount];
    std::string_view fields[kesit::kFieldCount];
    for (std::size_t i = 0; i < kesit::kFieldCount; ++i) {
        texts[i] = inputs[i]->text().toStdString();
        fields[i] = texts[i];
    }
    // The same path as every front end, reading each field as the window
    // holds its text, and describing the run for the calculation sheet.
    // A span, with the bar layout's defaults.
    const kesit::DetailOptions detail;
    kesit::SectionResult result;
    try {
        result = kesit::EvaluateSection(fields, {kesit::FieldReading::Held, nullptr, &detail});
    } catch (const std::exception &failure) {
        // Nothing of the calculation ends this way; a failure of the
        // machine (memory) is shown as a fault is.
        ShowBox(this, QMessageBox::Critical, QCoreApplication::applicationName(),
                QString::fromUtf8(failure.what()) + QLatin1Char('.'));
        return;
    }
    const QString message = QString::fromStdString(kesit::Message(result));
    switch (result.status) {
    case kesit::SectionStatus::DataError: {
        ShowBox(this, QMessageBox::Warning, QStringLiteral("Warning"), message);
        return;
    }
    case kesit::SectionStatus::Fault: {
        // The results keep their text.
        ShowBox(this, QMessageBox::Critical, QCoreApplication::applicationName(), message);
        return;
    }
    case kesit::SectionStatus::Results:
        break;
    }
    // Kept for the calculation sheet: this run's answer and detail.
    lastResult_ = result;
    ReportAction->setEnabled(true);
    ShowResult(Edit12, kesit::ResultField(result.Ast));
    ShowResult(Edit13, kesit::ResultField(result.Asb));
}

void TForm1::ShowResult(QLineEdit *field, const std::string &text) {
    // Results are plain ASCII, whatever the code page.
    field->setText(QString::fromLatin1(text));
    // A result wider than its field must lose its end, not its leading
    // digits: "10658.71" shown from the cursor at the end would read
    // "0658.71". The whole text is in the tooltip.
    field->setCursorPosition(0);
    field->setToolTip(field->text().trimmed());
}

void TForm1::BitBtn2Click() { close(); }

void TForm1::SetReportFileChooser(std::function<QString()> chooser) {
    chooseReportFile_ = std::move(chooser);
}

QMenu *TForm1::ResultContextMenu(QLineEdit *field) {
    QMenu *menu = field->createStandardContextMenu();
    menu->addSeparator();
    menu->addAction(ReportAction);
    return menu;
}

void TForm1::SaveReport() {
    if (!ReportAction->isEnabled())
        return;
    QString path = chooseReportFile_();
    if (path.isEmpty())
        return;
    // A name typed without an extension gets the PDF's.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    kesit::SheetSection section;
    section.result = lastResult_;
    kesit::SheetOptions options;
    options.date = kesit::SheetDate();
    QString error;
    if (!kesit::WriteCalculationSheet(path, {section}, options, &error)) {
        ShowBox(this, QMessageBox::Warning, QCoreApplication::applicationName(),
                QStringLiteral("Hesap raporu yazılamadı: %1").arg(error));
        return;
    }
    // Where it went, briefly, over the results.
    QToolTip::showText(mapToGlobal(QPoint(10, 200)),
                       QStringLiteral("Hesap raporu yazıldı: %1")
                           .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())),
                       this, QRect(), 5000);
}
