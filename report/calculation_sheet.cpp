#include "report/calculation_sheet.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kesit_version.h"
#include "present/numbers.h"
#include "present/section_geometry.h"
#include "present/wording.h"

namespace kesit {

namespace {

// The page in points (the writer is set to 72 dpi): A4 is 595 x 842.
constexpr double kPageWidth = 595;
constexpr double kPageHeight = 842;
constexpr double kMargin = 40;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kFooterTop = kPageHeight - 28;
constexpr int kSummaryRowsFirstPage = 44;
constexpr int kSummaryRowsPerPage = 48;
constexpr double kRowHeight = 14;

const QColor kInk(0, 0, 0);
const QColor kMuted(90, 90, 90);
const QColor kRule(160, 160, 160);
const QColor kWarn(255, 226, 180);
const QColor kFail(255, 200, 200);
const QColor kPass(0, 120, 0);
const QColor kFailInk(190, 0, 0);
const QColor kConcrete(225, 225, 225);

QFont SheetFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Arial")); // Liberation Sans through fontconfig
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// How far a dimension line stands off the outline on the page, in points:
// its distance to scale, kept between 12 and 24 so that its text and the
// bar labels beyond it stay in the drawing's box.
double DimensionGap(double scaled) { return std::min(std::max(scaled, 12.0), 24.0); }

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Fixed(double value, int decimals = 2) { return Q(kesit::Fixed(value, decimals)); }

// A value as the program holds it: 130, 12.5, -1000.
QString Value(double value) { return Q(ValueText(value)); }

// The program's answer exactly as the window shows it, without its
// leading spaces.
QString Shown(double value) { return Q(ResultText(value)); }

const Language kSheetLanguage = Language::Turkish;

QString Label(const SheetSection &s) {
    QString text = s.hasId ? QString::fromStdString(s.id) : QString();
    if (s.line > 0)
        text += (text.isEmpty() ? QStringLiteral("Satır %1") : QStringLiteral(" (satır %1)"))
                    .arg(s.line);
    return text.isEmpty() ? QStringLiteral("Kesit") : text;
}

QString BarsText(const BarArrangement &bars) { return Q(BarsName(bars)); }

QString CaseText(const PassRecord &pass) {
    return Q(SectionCaseText(pass.section, kSheetLanguage)) + QStringLiteral(", ") +
           Q(ReinforcementText(pass, kSheetLanguage));
}

// Whether a section's row in the summary must stand out, and why.
QString StatusText(const SheetSection &s, QColor &background) {
    background = Qt::transparent;
    if (s.malformed) {
        background = kFail;
        return Q(Words(Phrase::Unreadable, kSheetLanguage));
    }
    switch (s.result.status) {
    case SectionStatus::DataError:
        background = kFail;
        return Q(Words(Phrase::DataErrorShort, kSheetLanguage));
    case SectionStatus::Fault:
        background = kFail;
        return Q(Words(Phrase::FaultShort, kSheetLanguage));
    case SectionStatus::Results:
        break;
    }
    const std::size_t count = s.result.warnings.List().size();
    if (count == 0)
        return Q(Words(Phrase::Fits, kSheetLanguage));
    background = kWarn;
    return QStringLiteral("%1 uyarı").arg(count);
}

class Sheet {
  public:
    Sheet(QPdfWriter &writer, int pageCount, const SheetOptions &options)
        : writer_(writer), painter_(&writer), pageCount_(pageCount), options_(options) {}

    bool Ok() const { return painter_.isActive(); }

    void Summary(const std::vector<SheetSection> &sections);
    void SectionPage(const SheetSection &s);
    void End() {
        Footer();
        painter_.end();
    }

  private:
    void NewPage() {
        if (page_ > 0) {
            Footer();
            writer_.newPage();
        }
        ++page_;
        y_ = kMargin;
    }
    void Footer();
    void Title(const QString &text, const QString &subtitle = {});
    // Text at (x, y_) in the given font; returns its width.
    double Text(double x, const QString &text, const QFont &font, const QColor &ink = kInk);
    void Heading(const QString &text);
    double Paragraph(double x, double width, const QString &text, const QFont &font,
                     const QColor &ink = kInk);
    void Inputs(const SheetSection &s, double width);
    void Combinations(const Detail &d, double width);
    void Faces(const Detail &d);
    void Drawing(const InputValues &in, const Detail *d, const QRectF &box);
    void Warnings(const kesit::Warnings &warnings);

    QPdfWriter &writer_;
    QPainter painter_;
    int pageCount_;
    int page_ = 0;
    double y_ = kMargin; // the baseline of the next line
    SheetOptions options_;
};

void Sheet::Footer() {
    const QFont font = SheetFont(7.5);
    painter_.setPen(QPen(kRule, 0.5));
    painter_.drawLine(QPointF(kMargin, kFooterTop), QPointF(kPageWidth - kMargin, kFooterTop));
    painter_.setFont(font);
    painter_.setPen(kMuted);
    const QRectF band(kMargin, kFooterTop + 3, kContentWidth, 14);
    painter_.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Kesit " KESIT_VERSION " · Kesit Donatı Hesabı"));
    painter_.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter,
                      options_.date.toString(QStringLiteral("dd.MM.yyyy")));
    painter_.drawText(band, Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("Sayfa %1 / %2").arg(page_).arg(pageCount_));
}

double Sheet::Text(double x, const QString &text, const QFont &font, const QColor &ink) {
    painter_.setFont(font);
    painter_.setPen(ink);
    painter_.drawText(QPointF(x, y_), text);
    return QFontMetricsF(font, &writer_).horizontalAdvance(text);
}

void Sheet::Title(const QString &text, const QString &subtitle) {
    y_ += 12;
    Text(kMargin, text, SheetFont(14, true));
    if (!subtitle.isEmpty()) {
        y_ += 14;
        Text(kMargin, subtitle, SheetFont(8.5), kMuted);
    }
    y_ += 8;
    painter_.setPen(QPen(kInk, 0.8));
    painter_.drawLine(QPointF(kMargin, y_), QPointF(kPageWidth - kMargin, y_));
    y_ += 14;
}

void Sheet::Heading(const QString &text) {
    y_ += 6;
    Text(kMargin, text, SheetFont(10, true));
    y_ += 13;
}

double Sheet::Paragraph(double x, double width, const QString &text, const QFont &font,
                        const QColor &ink) {
    painter_.setFont(font);
    painter_.setPen(ink);
    const QRectF area(x, y_ - QFontMetricsF(font, &writer_).ascent(), width, 1000);
    const QRectF used = painter_.boundingRect(area, Qt::TextWordWrap, text);
    painter_.drawText(area, Qt::TextWordWrap, text);
    y_ += used.height();
    return used.height();
}

void Sheet::Inputs(const SheetSection &s, double width) {
    const InputValues &in = s.result.inputs;
    const QFont font = SheetFont(9);
    const QFont bold = SheetFont(9, true);
    Heading(QStringLiteral("Girdiler"));
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const FieldDescription &field = kFields[i];
        Text(kMargin, Q(FieldSymbol(i, kSheetLanguage)), bold);
        Text(kMargin + 48, Q(FieldMeaning(i, kSheetLanguage)), font, kMuted);
        painter_.drawText(QRectF(kMargin + 150, y_ - 10, width - 190, 12),
                          Qt::AlignRight | Qt::AlignBottom, Value(in.*field.value));
        Text(kMargin + width - 36, Q(UnitSymbol(field.quantity)), font);
        y_ += 12;
    }
}

void Sheet::Combinations(const Detail &d, double width) {
    const QFont font = SheetFont(9);
    Heading(QStringLiteral("Yük birleşimleri"));
    const QString formulas[] = {
        QStringLiteral("Mu1 = 1.4 Mg + 1.6 Mq"), QStringLiteral("Mu2 = Mg + 1.3 Mq + 1.3 Mw"),
        QStringLiteral("Mu3 = Mg + Mq + Me"), QStringLiteral("Mu4 = 0.9 Mg − 1.3 Mw"),
        QStringLiteral("Mu5 = 0.9 Mg − Me")};
    const auto valueRow = [&](const QString &label, double value, bool bold = false) {
        Text(kMargin, label, SheetFont(9, bold));
        painter_.drawText(QRectF(kMargin + 150, y_ - 10, width - 190, 12),
                          Qt::AlignRight | Qt::AlignBottom, Fixed(value));
        Text(kMargin + width - 36, QStringLiteral("t·cm"), font);
        y_ += 12;
    };
    for (int i = 0; i < 5; ++i)
        valueRow(formulas[i], d.Mu[static_cast<std::size_t>(i)]);
    valueRow(QStringLiteral("Md = en büyük (Mu1, Mu2, Mu3)"), d.Md, true);
    valueRow(QStringLiteral("Mneg = en küçük (Mu4, Mu5, 0)"), d.Mneg, true);
    y_ += 4;
    Text(kMargin,
         QStringLiteral("K1 = %1    ρb = %2    ρmax = 0.85 ρb = %3")
             .arg(Fixed(d.K1), Fixed(d.RhoB, 6), Fixed(d.RhoMax, 6)),
         font);
    y_ += 12;
    Text(kMargin, QStringLiteral("d = D − pas payı = %1 cm").arg(Fixed(d.Deff)), font);
    y_ += 12;
}

void Sheet::Faces(const Detail &d) {
    Heading(QStringLiteral("Yüzlere göre donatı ve denetimler"));
    const QFont font = SheetFont(8.5);
    const QFont bold = SheetFont(8.5, true);
    if (!d.hasFaces) {
        Paragraph(kMargin, kContentWidth,
                  QStringLiteral("Donatı negatif, ya da Bw veya d pozitif değil: yüzlere göre "
                                 "donatı ve çubuk seçimi yapılamadı."),
                  font, kFailInk);
        return;
    }
    const double columns[] = {kMargin,       kMargin + 30,  kMargin + 84,
                              kMargin + 136, kMargin + 192, kMargin + 234,
                              kMargin + 330, kMargin + 378, kMargin + 446};
    const QString heads[] = {
        QStringLiteral("Yüz"),     QStringLiteral("Gereken"), QStringLiteral("As,min"),
        QStringLiteral("Konacak"), QStringLiteral("ρ"),       QStringLiteral("Sınırlar"),
        QStringLiteral("Denetim"), QStringLiteral("Donatı"),  QStringLiteral("Seçenekler")};
    for (int i = 0; i < 9; ++i) {
        painter_.setFont(bold);
        painter_.setPen(kInk);
        painter_.drawText(QPointF(columns[i], y_), heads[i]);
    }
    y_ += 3;
    painter_.setPen(QPen(kRule, 0.5));
    painter_.drawLine(QPointF(kMargin, y_), QPointF(kPageWidth - kMargin, y_));
    y_ += 11;
    const struct {
        QString name;
        const Face &face;
    } faces[] = {{QStringLiteral("Alt"), d.bottom}, {QStringLiteral("Üst"), d.top}};
    for (const auto &row : faces) {
        const Face &f = row.face;
        painter_.setFont(font);
        painter_.setPen(kInk);
        painter_.drawText(QPointF(columns[0], y_), row.name);
        painter_.drawText(QPointF(columns[1], y_), Fixed(f.required) + QStringLiteral(" cm²"));
        painter_.drawText(QPointF(columns[2], y_), f.inTension && d.hasAsMin
                                                       ? Fixed(d.AsMin) + QStringLiteral(" cm²")
                                                       : QStringLiteral("—"));
        painter_.drawText(QPointF(columns[3], y_), Fixed(f.provide) + QStringLiteral(" cm²"));
        painter_.drawText(QPointF(columns[4], y_), Fixed(f.rho * 100) + QStringLiteral(" %"));
        if (f.inTension) {
            painter_.drawText(QPointF(columns[5], y_),
                              d.hasRhoMin
                                  ? QStringLiteral("%1 % ≤ ρ ≤ 2 %").arg(Fixed(d.rhoMin * 100, 3))
                                  : QStringLiteral("ρ ≤ 2 %"));
            const bool pass = f.rho <= kMaxTensionRatio;
            painter_.setFont(bold);
            painter_.setPen(pass ? kPass : kFailInk);
            painter_.drawText(QPointF(columns[6], y_),
                              pass ? QStringLiteral("UYGUN") : QStringLiteral("AŞIYOR"));
        } else {
            painter_.drawText(QPointF(columns[5], y_), QStringLiteral("basınç yüzü"));
            painter_.drawText(QPointF(columns[6], y_), QStringLiteral("—"));
        }
        painter_.setFont(f.hasBars ? bold : font);
        painter_.setPen(f.hasBars ? kInk : kFailInk);
        painter_.drawText(QPointF(columns[7], y_),
                          f.hasBars ? Q(BarsWithArea(f.bars))
                                    : Q(Words(Phrase::NoBarsCell, kSheetLanguage)));
        QString alternatives;
        for (int i = 0; i < f.alternativeCount; ++i)
            alternatives += (i ? QStringLiteral(", ") : QString()) +
                            BarsText(f.alternatives[static_cast<std::size_t>(i)]);
        painter_.setFont(font);
        painter_.setPen(kInk);
        painter_.drawText(QPointF(columns[8], y_),
                          alternatives.isEmpty() ? QStringLiteral("—") : alternatives);
        y_ += 13;
    }
    const QFont note = SheetFont(7.5);
    Paragraph(kMargin, kContentWidth,
              QStringLiteral("As,min: TS500 Denk. 7.3, ρmin = 0.8 fctd / fyd, fctd = 0.35 √fck "
                             "/ 1.5, fck = 1.5 fcd (MPa). Oran sınırı: TBDY 2018 7.4.2.4. "
                             "Çubuklar tek sırada, net aralık en az 25 mm ve çap; en küçük çap "
                             "12 mm, her yüzde en az iki çubuk (TBDY 2018 7.4.2.2)."),
              note, kMuted);
}

void Sheet::Drawing(const InputValues &in, const Detail *d, const QRectF &box) {
    const SectionGeometry g = MakeSectionGeometry(in, d, kSheetLanguage);
    painter_.setPen(QPen(kRule, 0.5));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(box);
    painter_.setFont(SheetFont(8, true));
    painter_.setPen(kInk);
    painter_.drawText(QPointF(box.left() + 6, box.top() + 12), QStringLiteral("Kesit (ölçekli)"));
    if (!g.drawable) {
        painter_.setFont(SheetFont(8.5));
        painter_.setPen(kMuted);
        painter_.drawText(box, Qt::AlignCenter | Qt::TextWordWrap,
                          QStringLiteral("Bu boyutlarla kesit çizilemiyor."));
        return;
    }
    // Room for dimensions at the sides and labels above and below.
    const QRectF area = box.adjusted(44, 56, -44, -56);
    const double scale = std::min(area.width() / g.width, area.height() / g.height);
    const QPointF origin(area.center().x() - g.width * scale / 2,
                         area.center().y() - g.height * scale / 2);
    const auto map = [&](const Point &p) {
        return QPointF(origin.x() + p.x * scale, origin.y() + p.y * scale);
    };

    QPolygonF outline;
    for (const Point &p : g.outline)
        outline << map(p);
    painter_.setPen(QPen(kInk, 1));
    painter_.setBrush(kConcrete);
    painter_.drawPolygon(outline);

    painter_.setPen(Qt::NoPen);
    painter_.setBrush(kInk);
    for (const BarCircle &bar : g.bars) {
        const double radius = std::max(bar.diameter * scale / 2, 0.8);
        painter_.drawEllipse(map(bar.centre), radius, radius);
    }

    const QFont dimensionFont = SheetFont(7.5);
    painter_.setFont(dimensionFont);
    for (const Dimension &dim : g.dimensions) {
        QPointF a = map(dim.from), b = map(dim.to);
        const double offset = dim.offset * scale;
        const double shift = (offset < 0 ? -1 : 1) * DimensionGap(std::abs(offset));
        if (dim.vertical) {
            a.rx() += shift;
            b.rx() += shift;
        } else {
            a.ry() += shift;
            b.ry() += shift;
        }
        painter_.setPen(QPen(kMuted, 0.5));
        painter_.drawLine(a, b);
        const QPointF tick = dim.vertical ? QPointF(3, 0) : QPointF(0, 3);
        painter_.drawLine(a - tick, a + tick);
        painter_.drawLine(b - tick, b + tick);
        painter_.setPen(kMuted);
        const QPointF middle = (a + b) / 2;
        if (dim.vertical) {
            painter_.save();
            painter_.translate(middle);
            painter_.rotate(-90);
            painter_.drawText(QRectF(-60, shift < 0 ? -12 : 2, 120, 10), Qt::AlignCenter,
                              QString::fromStdString(dim.text));
            painter_.restore();
        } else {
            painter_.drawText(
                QRectF(middle.x() - 60, shift < 0 ? middle.y() - 12 : middle.y() + 2, 120, 10),
                Qt::AlignCenter, QString::fromStdString(dim.text));
        }
    }

    const QFont labelFont = SheetFont(9, true);
    painter_.setFont(labelFont);
    for (const DrawingLabel &label : g.labels) {
        const QPointF at = map(label.at);
        painter_.setPen(label.warning ? kFailInk : kInk);
        // Beyond the dimension lines along the faces (Bw below, Bt above).
        const double gap = DimensionGap(6 * scale);
        const double y = label.place == LabelPlace::Below ? at.y() + gap + 22 : at.y() - gap - 20;
        painter_.drawText(QRectF(at.x() - 70, y - 6, 140, 12), Qt::AlignCenter,
                          QString::fromStdString(label.text));
    }
}

void Sheet::Warnings(const kesit::Warnings &warnings) {
    Heading(QStringLiteral("Uyarılar"));
    const QFont font = SheetFont(8.5);
    if (warnings.Empty()) {
        Text(kMargin, Q(Words(Phrase::NoWarnings, kSheetLanguage)), font, kMuted);
        y_ += 12;
        return;
    }
    for (WarningCode code : warnings.List()) {
        Text(kMargin, QStringLiteral("•"), font, kFailInk);
        Paragraph(kMargin + 10, kContentWidth - 10, Q(WarningSentence(code, kSheetLanguage)), font);
        y_ += 3;
    }
}

void Sheet::Summary(const std::vector<SheetSection> &sections) {
    std::size_t next = 0;
    bool first = true;
    while (next < sections.size()) {
        NewPage();
        if (first)
            Title(QStringLiteral("Kiriş kesitleri: özet"),
                  QStringLiteral("%1 kesit; her biri kendi sayfasında.")
                      .arg(std::count_if(sections.begin(), sections.end(),
                                         [](const SheetSection &s) { return !s.malformed; })));
        const int rows = first ? kSummaryRowsFirstPage : kSummaryRowsPerPage;
        first = false;
        const double columns[] = {kMargin,       kMargin + 112, kMargin + 196, kMargin + 256,
                                  kMargin + 306, kMargin + 356, kMargin + 404, kMargin + 452};
        const QString heads[] = {QStringLiteral("Kiriş"),     QStringLiteral("Kesit (cm)"),
                                 QStringLiteral("Md (t·cm)"), QStringLiteral("Ast (cm²)"),
                                 QStringLiteral("Asb (cm²)"), QStringLiteral("Alt"),
                                 QStringLiteral("Üst"),       QStringLiteral("Durum")};
        for (int i = 0; i < 8; ++i)
            Text(columns[i], heads[i], SheetFont(8.5, true));
        y_ += 4;
        painter_.setPen(QPen(kInk, 0.6));
        painter_.drawLine(QPointF(kMargin, y_), QPointF(kPageWidth - kMargin, y_));
        y_ += kRowHeight - 2;
        const QFont font = SheetFont(8.5);
        for (int r = 0; r < rows && next < sections.size(); ++r, ++next) {
            const SheetSection &s = sections[next];
            QColor background;
            const QString status = StatusText(s, background);
            if (background != Qt::transparent) {
                painter_.setPen(Qt::NoPen);
                painter_.setBrush(background);
                painter_.drawRect(QRectF(kMargin - 2, y_ - 10, kContentWidth + 4, kRowHeight - 1));
                painter_.setBrush(Qt::NoBrush);
            }
            // A cell may span to the start of column `until` (a message).
            const auto cell = [&](int column, const QString &text, int until = -1) {
                if (until < 0)
                    until = column + 1;
                const double right = until < 8 ? columns[until] - 4 : kPageWidth - kMargin;
                const QFontMetricsF metrics(font, &writer_);
                painter_.setFont(font);
                painter_.setPen(kInk);
                painter_.drawText(
                    QPointF(columns[column], y_),
                    metrics.elidedText(text, Qt::ElideRight, right - columns[column]));
            };
            cell(0, Label(s));
            const InputValues &in = s.result.inputs;
            if (!s.malformed && s.result.inputsRead) {
                const bool tee = IsFlanged(in);
                cell(1, tee ? QStringLiteral("T %1×%2, %3×%4")
                                  .arg(Value(in.Bw), Value(in.D), Value(in.Bt), Value(in.Dt))
                            : QStringLiteral("%1×%2").arg(Value(in.Bw), Value(in.D)));
            }
            if (s.malformed) {
                cell(2, QString::fromStdString(s.error), 7);
            } else if (s.result.status == SectionStatus::Results) {
                const Detail &d = s.result.detail;
                cell(2, Fixed(d.Md));
                cell(3, Shown(s.result.Ast));
                cell(4, Shown(s.result.Asb));
                if (d.hasFaces) {
                    cell(5, d.bottom.hasBars ? BarsText(d.bottom.bars)
                                             : Q(Words(Phrase::NoBarsCell, kSheetLanguage)));
                    cell(6, d.top.hasBars ? BarsText(d.top.bars)
                                          : Q(Words(Phrase::NoBarsCell, kSheetLanguage)));
                }
            } else {
                cell(2, QString::fromStdString(Message(s.result)), 7);
            }
            cell(7, status);
            y_ += kRowHeight;
        }
    }
}

void Sheet::SectionPage(const SheetSection &s) {
    NewPage();
    const SectionResult &r = s.result;
    Title(QStringLiteral("Kiriş kesiti donatı hesabı: %1").arg(Label(s)),
          QStringLiteral("Eşdeğer dikdörtgen gerilme bloğu; birimler kg/cm², cm, cm², t·cm."));
    const double top = y_;
    const double left = 300;
    if (r.inputsRead) {
        Inputs(s, left - 12);
    }
    const bool results = r.status == SectionStatus::Results;
    if (results) {
        Combinations(r.detail, left - 12);
    } else {
        y_ += 8;
        Heading(QStringLiteral("Sonuç"));
        Paragraph(kMargin, left - 12,
                  QString::fromStdString(Message(r)) +
                      (r.status == SectionStatus::DataError
                           ? QStringLiteral(" (Fcd, Fyd, Bw ya da D sıfır: hesap yapılmadı.)")
                           : QStringLiteral(" (Hesap bu işlemde durdu; sonuç yok.)")),
                  SheetFont(11, true), kFailInk);
    }
    const double textBottom = y_;
    if (r.inputsRead)
        Drawing(r.inputs, results ? &r.detail : nullptr,
                QRectF(kMargin + left, top - 4, kContentWidth - left, 330));
    y_ = std::max(textBottom, top + 330) + 6;
    if (results) {
        const Detail &d = r.detail;
        Heading(QStringLiteral("Tasarım geçişleri"));
        const QFont font = SheetFont(9);
        const auto passLine = [&](const PassRecord &pass, const QString &moment) {
            Paragraph(kMargin, kContentWidth,
                      QStringLiteral("%1, Md = %2 t·cm: %3; %4 iterasyon; Ast = %5 cm², "
                                     "Asb = %6 cm².")
                          .arg(moment, Fixed(pass.Md), CaseText(pass))
                          .arg(pass.iterations)
                          .arg(Fixed(pass.Ast), Fixed(pass.Asb)),
                      font);
        };
        passLine(d.positive, QStringLiteral("Pozitif moment"));
        if (d.reversalRan)
            passLine(d.reversal, QStringLiteral("Ters moment (gövde dikdörtgen olarak)"));
        y_ += 6;
        Text(kMargin, QStringLiteral("Program sonucu:"), SheetFont(11, true));
        Text(kMargin + 110,
             QStringLiteral("Ast = %1 cm²      Asb = %2 cm²").arg(Shown(r.Ast), Shown(r.Asb)),
             SheetFont(11, true));
        y_ += 10;
        Faces(d);
    }
    Warnings(r.warnings);
}

} // namespace

QDate SheetDate() {
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qint64 seconds = epoch.toLongLong(&ok);
    if (ok)
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).date();
    return QDate::currentDate();
}

bool WriteCalculationSheet(const QString &path, const std::vector<SheetSection> &sections,
                           const SheetOptions &options, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72); // one unit is one point
    writer.setTitle(QStringLiteral("Kesit donatı hesabı"));
    writer.setCreator(QStringLiteral("Kesit " KESIT_VERSION));

    const std::size_t pages = static_cast<std::size_t>(std::count_if(
        sections.begin(), sections.end(), [](const SheetSection &s) { return !s.malformed; }));
    std::size_t summaryPages = 0;
    // A summary when there is more than one section, or when no section
    // could be read (it lists the lines that could not).
    if (sections.size() > 1 || pages == 0) {
        summaryPages = 1;
        if (sections.size() > static_cast<std::size_t>(kSummaryRowsFirstPage))
            summaryPages += (sections.size() - kSummaryRowsFirstPage + kSummaryRowsPerPage - 1) /
                            kSummaryRowsPerPage;
    }
    const int pageCount = static_cast<int>(std::max<std::size_t>(1, summaryPages + pages));

    Sheet sheet(writer, pageCount, options);
    if (!sheet.Ok()) {
        if (error)
            *error = QStringLiteral("cannot start the PDF %1").arg(path);
        return false;
    }
    if (summaryPages > 0)
        sheet.Summary(sections);
    for (const SheetSection &s : sections)
        if (!s.malformed)
            sheet.SectionPage(s);
    sheet.End();
    file.close();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace kesit
