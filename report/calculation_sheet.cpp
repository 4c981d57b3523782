#include "report/calculation_sheet.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "kesit_version.h"
#include "present/beam_elevation.h"
#include "present/numbers.h"
#include "present/output_file.h"
#include "present/section_geometry.h"
#include "present/section_output.h"
#include "present/wording.h"

namespace kesit {

namespace {

// The page in points (the writer is set to 72 dpi): A4 is 595 x 842.
constexpr double kPageWidth = 595;
constexpr double kPageHeight = 842;
constexpr double kMargin = 40;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
// The title block's frame at the foot of every page, and the program's
// line beneath it.
constexpr double kFrameHeight = 34;
constexpr double kFrameTop = kPageHeight - 30 - kFrameHeight;
constexpr double kFooterTop = kFrameTop;
// Text goes no lower than this: a line that would is carried to a new page.
constexpr double kBodyBottom = kFooterTop - 8;
constexpr double kRowHeight = 14;
// A summary cell wraps over at most this many lines: a 60-character name
// takes two or three.
constexpr int kSummaryLines = 4;
// A page's title takes at most this many lines: a longer beam name is cut
// with "…" there, and given whole at the end of its page.
constexpr int kTitleLines = 3;
// A paragraph up to this tall moves whole to the next page when it does not
// fit; a taller one (a long note or name) is broken between its lines.
constexpr double kKeptTogether = 120;
// The drawing's box beside the inputs.
constexpr double kDrawingLeft = 300;
constexpr double kDrawingHeight = 188;
// Beneath the drawing, in its column, the load combinations.
constexpr double kCombinationsHeight = 118;
// A row of a table or of label and value, and its text's size.
constexpr double kLine = 10;
// The gap between two columns of paragraphs.
constexpr double kGutter = 16;
// A beam's elevation: the page's width, this tall.
constexpr double kElevationHeight = 230;

const QColor kInk(0, 0, 0);
const QColor kMuted(90, 90, 90);
const QColor kRule(160, 160, 160);
const QColor kWarn(255, 226, 180);
const QColor kFail(255, 200, 200);
const QColor kPass(0, 120, 0);
const QColor kFailInk(190, 0, 0);
const QColor kConcrete(225, 225, 225);
const QColor kTension(200, 0, 0);

const Language kSheetLanguage = Language::Turkish;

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

// A centimetre of the section on the page at 1:1, in points.
constexpr double kPointsPerCm = 72 / 2.54;

QString Words(Phrase phrase) { return Q(kesit::Words(phrase, kSheetLanguage)); }

// How a section is named: the beam's name as the user gave it (any
// length), and what follows it (its line).
struct Name {
    QString given;
    QString line;
    QString Whole() const { return given + line; }
};

Name Label(const SheetSection &s) {
    Name name;
    name.given = s.hasId ? QString::fromStdString(s.id) : QString();
    if (s.line > 0)
        name.line =
            (name.given.isEmpty() ? QStringLiteral("Satır %1") : QStringLiteral(" (satır %1)"))
                .arg(s.line);
    if (name.given.isEmpty() && name.line.isEmpty())
        name.line = QStringLiteral("Kesit");
    return name;
}

// "Kiriş": the detail's word for a beam, as a title begins.
QString BeamWord() {
    QString word = Q(DetailWordsIn(kSheetLanguage).beam);
    word[0] = word[0].toUpper();
    return word;
}

// "Kiriş K101": a beam's page as its title and the cover name it.
QString BeamTitle(const SheetBeam &b) {
    return BeamWord() + QLatin1Char(' ') + QString::fromStdString(b.result.name);
}

QString BarsText(const BarArrangement &bars) { return Q(BarsLabel(bars)); }

QString CaseText(const PassRecord &pass) {
    return Q(SectionCaseText(pass.section, kSheetLanguage)) + QStringLiteral(", ") +
           Q(ReinforcementText(pass, kSheetLanguage));
}

// The limits a check fails, as the sheet names them.
QString FailedText(const PassCheck &c) {
    if (!c.hasBars)
        return Words(Phrase::NoBarsCell);
    QString text;
    for (std::size_t i = 0; i < static_cast<std::size_t>(Limit::Count); ++i)
        if (!Holds(c, static_cast<Limit>(i)))
            text += (text.isEmpty() ? QString() : QStringLiteral(", ")) +
                    Q(LimitText(static_cast<Limit>(i), kSheetLanguage));
    return text;
}

// Whether a section's row in the summary must stand out, and why.
QString StatusText(const SheetSection &s, QColor &background) {
    background = Qt::transparent;
    if (s.malformed) {
        background = kFail;
        return Words(Phrase::Unreadable);
    }
    switch (s.result.status) {
    case SectionStatus::DataError:
        background = kFail;
        return Words(Phrase::DataErrorShort);
    case SectionStatus::Fault:
        background = kFail;
        return Words(Phrase::FaultShort);
    case SectionStatus::Results:
        break;
    }
    const Detail &d = s.result.detail;
    if (!d.hasFaces) {
        background = kFail;
        return Words(Phrase::NotChecked);
    }
    if (!ChecksHold(d) || (s.result.hasShear && !s.result.shear.ok) ||
        s.result.warnings.Has(WarningCode::ClearCoverBelowMinimum)) {
        background = kFail;
        return Words(Phrase::Fails);
    }
    const std::size_t count = s.result.warnings.List().size();
    if (count == 0)
        return Words(Phrase::Fits);
    background = kWarn;
    return QStringLiteral("%1 uyarı").arg(count);
}

// Text wraps at words, and within a word only when it is longer than a
// line (a beam's name without spaces).
QTextOption Wrapping() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Lays `text` out in lines of `width` points, wrapped as Wrapping() says,
// spaced as QPainter spaces the lines of a wrapped text; returns its height.
double LayOutLines(QTextLayout &layout, double width, QPaintDevice *device) {
    layout.setTextOption(Wrapping());
    const double leading = QFontMetricsF(layout.font(), device).leading();
    double height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        height += leading;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return std::max(height, 0.0);
}

// Lays `layout`'s text out as LayOutLines does, in at most `lines` lines:
// a longer text (a name of hundreds of characters, given whole on its own
// page) is cut to the longest start that fits with "…".
double LayOutWithin(QTextLayout &layout, double width, int lines, QPaintDevice *device) {
    double height = LayOutLines(layout, width, device);
    if (layout.lineCount() <= lines)
        return height;
    const QString text = layout.text();
    const auto cut = [&](qsizetype length) {
        if (length > 0 && text[length - 1].isHighSurrogate())
            --length;
        layout.setText(text.left(length) + QStringLiteral("…"));
        return LayOutLines(layout, width, device);
    };
    qsizetype fits = 0, over = text.size();
    while (over - fits > 1) {
        const qsizetype middle = fits + (over - fits) / 2;
        cut(middle);
        (layout.lineCount() <= lines ? fits : over) = middle;
    }
    return cut(fits);
}

// A device that takes every byte and keeps none: the sheet is laid out
// once on it to count its pages.
class Discard : public QIODevice {
  protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override { return length; }
};

// The PDF's bytes into the temporary file, through stdio. QPdfWriter does
// not look at what a write returns, nor does QPainter::end(): every write's
// result is seen here instead, and the first failure kept, so that a sheet
// cut short (a full disk, a file-size limit) is never renamed over the
// target.
class FileDevice : public QIODevice {
  public:
    explicit FileDevice(std::FILE *file) : file_(file) {}
    bool isSequential() const override { return true; } // written front to back, never sought
    int Failure() const { return failure_; }            // errno of the first failed write, or 0

  protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override {
        if (failure_ != 0)
            return -1;
        errno = 0;
        const auto size = static_cast<std::size_t>(length);
        if (std::fwrite(data, 1, size, file_) != size) {
            failure_ = errno != 0 ? errno : EIO;
            return -1;
        }
        return length;
    }

  private:
    std::FILE *file_;
    int failure_ = 0;
};

void SetUpWriter(QPdfWriter &writer) {
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72); // one unit is one point
    writer.setTitle(QStringLiteral("Kesit donatı hesabı"));
    writer.setCreator(QStringLiteral("Kesit " KESIT_VERSION));
}

class Sheet {
  public:
    // `file`: where the PDF goes, watched for a failed write. Without one,
    // nothing is drawn: the pages are only counted.
    Sheet(QPdfWriter &writer, int pageCount, const SheetOptions &options, const FileDevice *file)
        : writer_(writer), painter_(&writer), pageCount_(pageCount), options_(options),
          measuring_(file == nullptr), file_(file) {}

    // Every number of the page through one formatter: fixed decimals, as
    // held (an input), the program's answer as the window rounds it, a
    // percentage.
    QString Num(double value, int decimals = 2) const {
        return Q(StyledFixed(value, decimals, options_.numbers));
    }
    QString Val(double value) const { return Q(StyledValue(value, options_.numbers)); }
    // A value of the method's unit in SI, with its unit: "270,00 kN·m".
    QString Si(double value, MethodUnit unit) const {
        return Num(InSi(value, unit), SiDecimals(unit)) + QLatin1Char(' ') + Q(SiSymbol(unit));
    }
    // A muted line of SI values under what they belong to, when asked.
    void SiLine(const QString &text) {
        if (!options_.siUnits)
            return;
        // Room beneath for the larger text that follows.
        Paragraph(kMargin, kContentWidth, QStringLiteral("SI: ") + text + QLatin1Char('.'),
                  SheetFont(7), kMuted);
        y_ += 2;
    }
    QString Answer(double value) const { return Q(Styled(ResultText(value), options_.numbers)); }
    QString Percent(double fraction, int decimals = 2) const {
        return Q(StyledPercent(fraction * 100, decimals, options_.numbers));
    }
    // A formula's constants in the page's decimal mark: "1.4 Mg" is
    // "1,4 Mg" on a Turkish page.
    QString Formula(const QString &text) const {
        return Q(WithDecimalMark(text.toStdString(), options_.numbers.decimalMark));
    }

    // "Mu1 = 1,4 Mg + 1,6 Mq": a combination as the method forms it.
    QString Combination(int combination) const {
        return Formula(Q(CombinationName(combination)) + QStringLiteral(" = ") +
                       Q(CombinationFormula(combination)));
    }

    bool Ok() const { return painter_.isActive(); }
    int Pages() const { return page_; }
    // A write has failed: the sheet will not be kept, and the rest is not
    // painted (the sections are still gone over, quickly).
    bool Stopped() const { return file_ && file_->Failure() != 0; }

    void Cover(const SheetContents &contents, std::size_t sections, bool summary);
    bool Summary(SheetSections &sections, std::string &error);
    // What the cover will say, learnt as the sections are gone over.
    void Learn(SheetContents *contents) { learn_ = contents; }
    void SectionPage(const SheetSection &s);
    // A beam's page, after its rows' pages: its elevation, the capacity
    // shear worked out, its verdict and warnings.
    void BeamPage(const SheetBeam &b);
    // False when the PDF could not be finished.
    bool End() {
        Footer();
        return painter_.end();
    }

  private:
    void NewPage() {
        // Counting, the writer stays on its first page: a page begun costs
        // the compression of the one before.
        if (page_ > 0 && !measuring_) {
            Footer();
            writer_.newPage();
        }
        ++page_;
        y_ = kMargin;
    }
    // Makes room for `height` points of text: a new page, headed as a
    // continuation, when the rest of this one is too short.
    void Room(double height) {
        if (y_ + height <= kBodyBottom)
            return;
        NewPage();
        Title({}, continuation_, QStringLiteral(" (devam)"));
    }
    void Footer();
    int FitText(const QRectF &box, const QString &text, double points, bool bold = false,
                const QColor &ink = kInk);
    // A page's title: `before`, the name, `after`, wrapped within
    // kTitleLines; true when the name's own text had to be cut.
    bool Title(const QString &before, const Name &name, const QString &after,
               const QString &subtitle = {});
    // Text at (x, y_) in the painter's font and pen.
    void At(double x, const QString &text) {
        if (!measuring_)
            painter_.drawText(QPointF(x, y_), text);
    }
    // Text at (x, y_) in the given font; returns its width.
    double Text(double x, const QString &text, const QFont &font, const QColor &ink = kInk);
    // Text ending at `right`, on the line's baseline.
    void TextRight(double right, const QString &text, const QFont &font, const QColor &ink = kInk);
    void Heading(const QString &text, double following = kRowHeight, double x = kMargin);
    // Paragraphs in two columns, balanced: as high as the taller column.
    struct Flowed {
        QString text;
        QFont font;
        QColor ink = kInk;
    };
    void TwoColumns(const std::vector<Flowed> &paragraphs);
    void Passes(const Detail &d, double x, double width);
    void Rule(double weight = 0.5);
    double Paragraph(double x, double width, const QString &text, const QFont &font,
                     const QColor &ink = kInk);
    void Inputs(const SheetSection &s, double width);
    void Combinations(const Detail &d, double x, double width);
    void Layout(const Detail &d, double x, double width);
    void Faces(const Detail &d);
    void Checks(const Detail &d);
    void Drawing(const InputValues &in, const Detail *d, const ShearDesign *shear,
                 const QRectF &box);
    void Shear(const InputValues &in, const EnteredRow &entered, const ShearDesign &s);
    void ShearForces(const EnteredRow &entered, const ShearDesign &s);
    void ShearCombinations(const ShearDesign &s);
    void ShearSteps(const InputValues &in, const ShearDesign &s);
    void ShearZones(const ShearDesign &s);
    void ShearVerdict(const ShearDesign &s);
    void Warnings(const kesit::Warnings &warnings);
    void Elevation(const SheetBeam &b, const QRectF &box);
    void CapacityShearSteps(const SheetBeam &b);

    QPdfWriter &writer_;
    QPainter painter_;
    int pageCount_;
    int page_ = 0;
    double y_ = kMargin; // the baseline of the next line
    SheetOptions options_;
    bool measuring_;
    const FileDevice *file_;
    SheetContents *learn_ = nullptr;
    // The heading of a page the current one runs over to: `continuation_`,
    // then what follows it.
    Name continuation_;
};

// The title block, framed as project sheets have it: project, building,
// date in the first row; the engineer (and company), the checking
// engineer, revision and page in the second. What is not given shows a
// dash. A cell's text is never cut while it can be read: smaller, then on
// two lines.
void Sheet::Footer() {
    if (measuring_)
        return; // the frame's place is kept on every page whatever it holds
    const TitleBlock &t = options_.title;
    const auto given = [](const std::string &text) {
        return text.empty() ? QStringLiteral("—") : QString::fromUtf8(text.c_str());
    };
    QString engineer = given(t.engineer);
    if (!t.company.empty())
        engineer += QStringLiteral(" (") + QString::fromUtf8(t.company.c_str()) + QLatin1Char(')');
    struct Cell {
        double width; // of the content's width
        QString text;
    };
    const std::vector<Cell> rows[2] = {
        {{0.50, QStringLiteral("Proje: ") + given(t.project)},
         {0.32, QStringLiteral("Yapı: ") + given(t.building)},
         {0.18, QStringLiteral("Tarih: ") + options_.date.toString(QStringLiteral("dd.MM.yyyy"))}},
        {{0.34, QStringLiteral("Hesabı yapan: ") + engineer},
         {0.30, QStringLiteral("Kontrol eden: ") + given(t.checker)},
         {0.18,
          QStringLiteral("Revizyon: ") +
              (t.revision.empty() ? QStringLiteral("0") : QString::fromUtf8(t.revision.c_str()))},
         {0.18, QStringLiteral("Sayfa %1 / %2").arg(page_).arg(pageCount_)}},
    };
    const double rowHeight = kFrameHeight / 2;
    painter_.setPen(QPen(kInk, 0.6));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(kMargin, kFrameTop, kContentWidth, kFrameHeight));
    painter_.setPen(QPen(kRule, 0.5));
    painter_.drawLine(QPointF(kMargin, kFrameTop + rowHeight),
                      QPointF(kPageWidth - kMargin, kFrameTop + rowHeight));
    for (int row = 0; row < 2; ++row) {
        double left = kMargin;
        const double top = kFrameTop + row * rowHeight;
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const double width = kContentWidth * rows[row][column].width;
            if (column > 0) {
                painter_.setPen(QPen(kRule, 0.5));
                painter_.drawLine(QPointF(left, top), QPointF(left, top + rowHeight));
            }
            FitText(QRectF(left + 4, top + 1, width - 8, rowHeight - 2), rows[row][column].text,
                    7.5);
            left += width;
        }
    }
    painter_.setPen(kMuted);
    painter_.setFont(SheetFont(7.5));
    painter_.drawText(QRectF(kMargin, kFrameTop + kFrameHeight + 2, kContentWidth, 10),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Kesit " KESIT_VERSION " · Kesit Donatı Hesabı"));
}

// `text` in `box`, left and centred: on one line at `points` or smaller
// (down to 6 pt), else wrapped in as few lines as fit, down to 5 pt; only
// text too long for that is cut, with "…". Returns the lines drawn.
int Sheet::FitText(const QRectF &box, const QString &text, double points, bool bold,
                   const QColor &ink) {
    for (double size = points; size >= 6 - 1e-9; size -= 0.5) {
        const QFont font = SheetFont(size, bold);
        if (QFontMetricsF(font, &writer_).horizontalAdvance(text) <= box.width()) {
            if (!measuring_) {
                painter_.setFont(font);
                painter_.setPen(ink);
                painter_.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
            }
            return 1;
        }
    }
    for (double size = std::min(points, 6.5); size >= 5 - 1e-9; size -= 0.5) {
        const QFont font(SheetFont(size, bold), &writer_);
        QTextLayout layout(text, font, &writer_);
        const double height = LayOutLines(layout, box.width(), &writer_);
        if (height <= box.height() || size <= 5 + 1e-9) {
            if (!measuring_) {
                painter_.setPen(ink);
                painter_.save();
                painter_.setClipRect(box.adjusted(0, -1, 0, 1));
                layout.draw(
                    &painter_,
                    QPointF(box.left(), box.top() + std::max(0.0, (box.height() - height) / 2)));
                painter_.restore();
            }
            return layout.lineCount();
        }
    }
    return 0;
}

double Sheet::Text(double x, const QString &text, const QFont &font, const QColor &ink) {
    painter_.setFont(font);
    painter_.setPen(ink);
    At(x, text);
    return QFontMetricsF(font, &writer_).horizontalAdvance(text);
}

void Sheet::TextRight(double right, const QString &text, const QFont &font, const QColor &ink) {
    Text(right - QFontMetricsF(font, &writer_).horizontalAdvance(text), text, font, ink);
}

bool Sheet::Title(const QString &before, const Name &name, const QString &after,
                  const QString &subtitle) {
    y_ += 12;
    // A long name wraps, at a word or anywhere in one too long for a line,
    // and is cut where the title would take more than kTitleLines: the
    // longest start of it that leaves room for "…" and what follows.
    // In the writer's resolution, as the text is measured and drawn there.
    const QFont font(SheetFont(14, true), &writer_);
    const auto layOut = [&](QTextLayout &layout, const QString &text) {
        layout.setText(text);
        layout.setFont(font);
        return LayOutLines(layout, kContentWidth, &writer_);
    };
    QTextLayout layout(QString(), font, &writer_);
    layOut(layout, before + name.Whole() + after);
    bool cut = false;
    if (layout.lineCount() > kTitleLines && !name.given.isEmpty()) {
        cut = true;
        const auto text = [&](qsizetype length) {
            // Never between the two halves of a character beyond the BMP.
            if (length > 0 && name.given[length - 1].isHighSurrogate())
                --length;
            return before + name.given.left(length) + QStringLiteral("…") + name.line + after;
        };
        qsizetype fits = 0, over = name.given.size();
        while (over - fits > 1) {
            const qsizetype middle = fits + (over - fits) / 2;
            layOut(layout, text(middle));
            (layout.lineCount() <= kTitleLines ? fits : over) = middle;
        }
        layOut(layout, text(fits));
    }
    const double height = layOut(layout, layout.text());
    if (!measuring_) {
        painter_.setPen(kInk);
        layout.draw(&painter_, QPointF(kMargin, y_ - QFontMetricsF(font, &writer_).ascent()));
    }
    y_ += height - QFontMetricsF(font, &writer_).height();
    if (!subtitle.isEmpty()) {
        y_ += 14;
        Text(kMargin, subtitle, SheetFont(8.5), kMuted);
    }
    y_ += 8;
    Rule(0.8);
    y_ += 14;
    return cut;
}

void Sheet::Heading(const QString &text, double following, double x) {
    // A heading is never the last line of its page.
    Room(14 + following);
    y_ += 4;
    Text(x, text, SheetFont(9.5, true));
    y_ += 10.5;
}

void Sheet::TwoColumns(const std::vector<Flowed> &paragraphs) {
    const double width = (kContentWidth - kGutter) / 2;
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<double> heights;
    double total = 0;
    for (const Flowed &p : paragraphs) {
        layouts.push_back(std::make_unique<QTextLayout>(p.text, QFont(p.font, &writer_), &writer_));
        heights.push_back(LayOutLines(*layouts.back(), width, &writer_) + 1.5);
        total += heights.back();
    }
    // The left column takes paragraphs while it is no taller than half,
    // or than the right would be.
    std::size_t split = 0;
    double left = 0;
    while (split < paragraphs.size() &&
           std::max(left + heights[split], total - left - heights[split]) <
               std::max(left, total - left))
        left += heights[split++];
    const double tallest = std::max(left, total - left);
    if (tallest > kBodyBottom - kMargin - 60) {
        // Longer than a page would hold (many long paragraphs): one column,
        // broken between pages.
        for (const Flowed &p : paragraphs) {
            Paragraph(kMargin, kContentWidth, p.text, p.font, p.ink);
            y_ += 2;
        }
        return;
    }
    Room(tallest);
    const double top = y_;
    double column[2] = {top, top};
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const int c = i < split ? 0 : 1;
        const double x = kMargin + c * (width + kGutter);
        if (!measuring_) {
            painter_.setPen(paragraphs[i].ink);
            const double ascent = QFontMetricsF(paragraphs[i].font, &writer_).ascent();
            layouts[i]->draw(&painter_, QPointF(x, column[c] - ascent));
        }
        column[c] += heights[i];
    }
    y_ = top + tallest;
}

void Sheet::Rule(double weight) {
    if (measuring_)
        return;
    painter_.setPen(QPen(weight > 0.6 ? kInk : kRule, weight));
    painter_.drawLine(QPointF(kMargin, y_), QPointF(kPageWidth - kMargin, y_));
}

double Sheet::Paragraph(double x, double width, const QString &text, const QFont &font,
                        const QColor &ink) {
    QTextLayout layout(text, font, &writer_);
    const double height = LayOutLines(layout, width, &writer_);
    const double ascent = QFontMetricsF(font, &writer_).ascent();
    if (height <= kKeptTogether)
        Room(height);
    // Line by line, so that a paragraph longer than the rest of the page
    // (or than a page) goes on over the next.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const double advance =
            i + 1 < layout.lineCount() ? layout.lineAt(i + 1).y() - line.y() : line.height();
        Room(line.height());
        if (!measuring_) {
            // A new page's heading has set its own pen.
            painter_.setPen(ink);
            line.draw(&painter_, QPointF(x, y_ - ascent - line.y()));
        }
        y_ += advance;
    }
    return height;
}

// The inputs as the user gave them (their number, their unit); where a
// unit was converted, the program's value beneath, in its unit.
void Sheet::Inputs(const SheetSection &s, double width) {
    const InputValues &in = s.result.inputs;
    const QFont font = SheetFont(8.5);
    const QFont bold = SheetFont(8.5, true);
    const QFont small = SheetFont(7);
    Heading(QStringLiteral("Girdiler"));
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const FieldDescription &field = kFields[i];
        const EnteredValue &entered = s.entered.values[i];
        const double program = in.*field.value;
        const bool converted = s.entered.fromTable && entered.given && !entered.unit.empty() &&
                               entered.value != program;
        Text(kMargin, Q(FieldSymbol(i, kSheetLanguage)), bold);
        Text(kMargin + 48, Q(FieldMeaning(i, kSheetLanguage)), font, kMuted);
        // A strength from a class: the class beneath it, and how it follows.
        const MaterialClasses &classes = s.result.materials;
        const bool concreteClass = i == 0 && classes.concrete != ConcreteClass::None;
        const bool steelClass = i == 1 && classes.steel != SteelClass::None;
        if (concreteClass || steelClass) {
            TextRight(kMargin + width - 40, Num(program), font);
            Text(kMargin + width - 36, Q(UnitSymbol(field.quantity)), font);
            y_ += 9;
            Text(kMargin + 48,
                 Q(concreteClass ? ClassName(classes.concrete) : ClassName(classes.steel)),
                 SheetFont(8, true));
            const double characteristic = concreteClass ? CharacteristicStrength(classes.concrete)
                                                        : CharacteristicStrength(classes.steel);
            const double factor = concreteClass ? kConcreteFactor : kSteelFactor;
            TextRight(kMargin + width - 40,
                      QStringLiteral("%1 / %2 = %3 / %4 = %5")
                          .arg(concreteClass ? QStringLiteral("fck") : QStringLiteral("fyk"),
                               concreteClass ? QStringLiteral("γmc") : QStringLiteral("γms"),
                               Val(characteristic), Val(factor), Num(characteristic / factor)),
                      small, kMuted);
            Text(kMargin + width - 36, QStringLiteral("MPa"), small, kMuted);
            y_ += 9;
            continue;
        }
        TextRight(kMargin + width - 40, Val(converted ? entered.value : program), font);
        Text(kMargin + width - 36,
             converted ? QString::fromStdString(entered.unit) : Q(UnitSymbol(field.quantity)),
             font);
        y_ += kLine;
        // In SI beside the method's unit, where the input is shown in it.
        const bool si =
            options_.siUnits && !converted &&
            (field.quantity == Quantity::Strength || field.quantity == Quantity::Moment);
        if (si) {
            const MethodUnit unit =
                field.quantity == Quantity::Strength ? MethodUnit::Stress : MethodUnit::Moment;
            TextRight(kMargin + width - 40,
                      QStringLiteral("= ") + Num(InSi(program, unit), SiDecimals(unit)), small,
                      kMuted);
            Text(kMargin + width - 36, Q(SiSymbol(unit)), small, kMuted);
            y_ += 8;
        }
        if (converted) {
            // 2 to 4 decimals: enough to recognise, not to mislead.
            const double magnitude = std::fabs(program);
            const int decimals = magnitude >= 100 ? 2 : magnitude >= 1 ? 3 : 4;
            TextRight(kMargin + width - 40, QStringLiteral("= ") + Num(program, decimals), small,
                      kMuted);
            Text(kMargin + width - 36, Q(UnitSymbol(field.quantity)), small, kMuted);
            y_ += 8;
        }
    }
}

void Sheet::Combinations(const Detail &d, double x, double width) {
    const QFont font = SheetFont(8.5);
    y_ += 4;
    Text(x, QStringLiteral("Yük birleşimleri"), SheetFont(9.5, true));
    y_ += 11;
    QString si;
    const auto valueRow = [&](const QString &label, double value, bool bold = false) {
        Text(x, label, SheetFont(8.5, bold));
        TextRight(x + width - 40, Num(value), SheetFont(8.5, bold));
        Text(x + width - 36, QStringLiteral("t·cm"), font);
        y_ += kLine;
        si += (si.isEmpty() ? QString() : QStringLiteral(", ")) +
              label.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" = ") +
              Num(InSi(value, MethodUnit::Moment), 2);
    };
    for (int i = 0; i < 5; ++i)
        valueRow(Combination(i + 1), d.Mu[static_cast<std::size_t>(i)]);
    valueRow(QStringLiteral("Md = en büyük (Mu1, Mu2, Mu3)"), d.Md, true);
    valueRow(QStringLiteral("Mneg = en küçük (Mu4, Mu5, 0)"), d.Mneg, true);
    if (options_.siUnits) {
        Paragraph(x, width, QStringLiteral("SI (kN·m): ") + si + QLatin1Char('.'), SheetFont(7.5),
                  kMuted);
        y_ += 2;
    }
    y_ += 2;
    Paragraph(x, width,
              Formula(QStringLiteral("d = D − pas payı = %1 cm; K1 = %2; ρb = %3; ρmax = 0.85 ρb = "
                                     "%4."))
                  .arg(Num(d.Deff), Num(d.K1), Num(d.RhoB, 6), Num(d.RhoMax, 6)),
              font);
}

// The method's passes, in the column beside the combinations.
void Sheet::Passes(const Detail &d, double x, double width) {
    const QFont font = SheetFont(8.5);
    Heading(QStringLiteral("Tasarım geçişleri"), kRowHeight, x);
    const auto passLine = [&](const PassRecord &pass, const QString &moment) {
        Paragraph(x, width,
                  QStringLiteral("%1, Md = %2 t·cm: %3; %4 iterasyon; Ast = %5 cm², "
                                 "Asb = %6 cm².")
                      .arg(moment, Num(pass.Md), CaseText(pass))
                      .arg(pass.iterations)
                      .arg(Num(pass.Ast), Num(pass.Asb)),
                  font);
    };
    passLine(d.positive, QStringLiteral("Pozitif moment"));
    if (d.reversalRan)
        passLine(d.reversal, QStringLiteral("Ters moment (gövde dikdörtgen olarak)"));
}

// What the bars' places rest on, in a line: the rules behind it are
// stated once, on the cover.
void Sheet::Layout(const Detail &d, double x, double width) {
    y_ += 2;
    Paragraph(x, width,
              QStringLiteral("Donatı yerleşimi: net beton örtüsü %1 mm (etriyeye), etriye Ø%2, en "
                             "büyük agrega %3 mm; DTS %4 (varsayımlar kapakta).")
                  .arg(d.layout.clearCover)
                  .arg(d.layout.stirrup)
                  .arg(d.layout.aggregate)
                  .arg(Q(SeismicClassName(d.dts))),
              SheetFont(8));
}

void Sheet::Faces(const Detail &d) {
    Heading(QStringLiteral("Yüzlere göre donatı"), 30);
    const QFont font = SheetFont(8.5);
    const QFont bold = SheetFont(8.5, true);
    const double columns[] = {kMargin,       kMargin + 32,  kMargin + 88,  kMargin + 142,
                              kMargin + 200, kMargin + 282, kMargin + 334, kMargin + 376};
    const QString heads[] = {QStringLiteral("Yüz"),      QStringLiteral("Gereken"),
                             QStringLiteral("As,min"),   QStringLiteral("Konacak"),
                             QStringLiteral("Donatı"),   QStringLiteral("Alan"),
                             QStringLiteral("Ağ. mrk."), QStringLiteral("Seçenekler")};
    static_assert(std::size(columns) == std::size(heads), "a heading per column");
    for (std::size_t i = 0; i < std::size(heads); ++i)
        Text(columns[i], heads[i], bold);
    y_ += 3;
    Rule();
    y_ += 10;
    // The face in tension under the positive moment first: at a support the
    // top.
    const FaceSide first = TensionFace(PassMoment::Positive, d.location);
    for (FaceSide side : {first, first == FaceSide::Bottom ? FaceSide::Top : FaceSide::Bottom}) {
        const Face &f = d.FaceOn(side);
        Room(13);
        painter_.setFont(font);
        painter_.setPen(kInk);
        QString name = Q(FaceText(side, kSheetLanguage));
        name[0] = name[0].toUpper();
        At(columns[0], name);
        At(columns[1], Num(f.required) + QStringLiteral(" cm²"));
        At(columns[2],
           f.inTension && d.hasAsMin ? Num(d.AsMin) + QStringLiteral(" cm²") : QStringLiteral("—"));
        At(columns[3], Num(f.provide) + QStringLiteral(" cm²"));
        painter_.setFont(f.hasBars ? bold : font);
        painter_.setPen(f.hasBars ? kInk : kFailInk);
        At(columns[4], f.hasBars ? BarsText(f.bars) : Words(Phrase::NoBarsCell));
        painter_.setFont(font);
        painter_.setPen(kInk);
        if (f.hasBars) {
            At(columns[5], Num(f.bars.area) + QStringLiteral(" cm²"));
            At(columns[6], Num(f.bars.centroid) + QStringLiteral(" cm"));
        }
        QString alternatives;
        for (int i = 0; i < f.alternativeCount; ++i)
            alternatives += (i ? QStringLiteral(", ") : QString()) +
                            BarsText(f.alternatives[static_cast<std::size_t>(i)]);
        At(columns[7], alternatives.isEmpty() ? QStringLiteral("—") : alternatives);
        y_ += 12;
    }
    if (options_.siUnits) {
        QString si;
        for (FaceSide side :
             {first, first == FaceSide::Bottom ? FaceSide::Top : FaceSide::Bottom}) {
            const Face &f = d.FaceOn(side);
            si += (si.isEmpty() ? QString() : QStringLiteral("; ")) +
                  Q(FaceText(side, kSheetLanguage)) + QStringLiteral(" gereken ") +
                  Si(f.required, MethodUnit::Area) + QStringLiteral(", konacak ") +
                  Si(f.provide, MethodUnit::Area) +
                  (f.hasBars ? QStringLiteral(", alan ") + Si(f.bars.area, MethodUnit::Area)
                             : QString());
        }
        if (d.hasAsMin)
            si += QStringLiteral("; As,min ") + Si(d.AsMin, MethodUnit::Area);
        SiLine(si);
    }
    if (d.hasSupportRatio) {
        Paragraph(kMargin, kContentWidth,
                  QStringLiteral("Mesnette alt donatı üst donatının %1: en az %2 (TBDY 2018 "
                                 "7.4.2.3).")
                      .arg(Q(WithTurkishSuffix(StyledFixed(d.bottomOverTop, 2, options_.numbers))),
                           Num(d.supportLimit)),
                  font);
    }
}

// The check of the bars chosen, per pass: UYGUN only where every limit of
// that pass holds.
void Sheet::Checks(const Detail &d) {
    Heading(QStringLiteral("Kontrol: seçilen çubuklarla"), 30);
    const QFont font = SheetFont(8.5);
    const QFont bold = SheetFont(8.5, true);
    const double columns[] = {kMargin,       kMargin + 44,  kMargin + 86,  kMargin + 138,
                              kMargin + 190, kMargin + 222, kMargin + 262, kMargin + 336,
                              kMargin + 374, kMargin + 410};
    const QString heads[] = {QStringLiteral("Birleşim"),    QStringLiteral("Çekme"),
                             QStringLiteral("M"),           QStringLiteral("Mr"),
                             QStringLiteral("M/Mr"),        QStringLiteral("d (cm)"),
                             QStringLiteral("c/d ≤ sınır"), QStringLiteral("ρ"),
                             QStringLiteral("ρ′"),          QStringLiteral("Sonuç")};
    static_assert(std::size(columns) == std::size(heads), "a heading per column");
    for (std::size_t i = 0; i < std::size(heads); ++i)
        Text(columns[i], heads[i], bold);
    y_ += 3;
    Rule();
    y_ += 10;
    for (int i = 0; i < d.checkCount; ++i) {
        const PassCheck &c = d.checks[static_cast<std::size_t>(i)];
        Room(13);
        painter_.setFont(font);
        painter_.setPen(kInk);
        At(columns[0], Q(CombinationName(c.combination)));
        At(columns[1], Q(FaceText(c.tensionFace, kSheetLanguage)));
        At(columns[2], Num(c.M));
        if (c.hasBars) {
            At(columns[3], Num(c.Mr));
            At(columns[4], Num(c.utilisation));
            At(columns[5], Num(c.d));
            At(columns[6], QStringLiteral("%1 %2 %3")
                               .arg(Num(c.c / c.d, 3),
                                    c.ductilityOk ? QStringLiteral("≤") : QStringLiteral(">"),
                                    Num(c.cLimit / c.d, 3)));
            At(columns[7], Percent(c.rho));
            At(columns[8], Percent(c.rhoPrime));
        } else {
            At(columns[3], QStringLiteral("—"));
        }
        painter_.setFont(bold);
        painter_.setPen(c.ok ? kPass : kFailInk);
        const QString verdict = c.ok ? Words(Phrase::Holds)
                                     : Words(Phrase::Fails) + QStringLiteral(": ") + FailedText(c);
        if (columns[9] + QFontMetricsF(bold, &writer_).horizontalAdvance(verdict) <=
            kPageWidth - kMargin) {
            At(columns[9], verdict);
        } else {
            // Too long for its column: the verdict there, the limits beneath,
            // ending at the margin.
            At(columns[9], Words(Phrase::Fails));
            y_ += 11;
            Room(13);
            TextRight(kPageWidth - kMargin, FailedText(c), bold, kFailInk);
        }
        y_ += 12;
    }
    // Each face is checked under the largest moment that stretches it
    // (the table's combination and M); the extra passes the method's two
    // leave out.
    for (int i = 0; i < d.envelopeCount; ++i) {
        const Detail::EnvelopePass &e = d.envelope[static_cast<std::size_t>(i)];
        Paragraph(kMargin, kContentWidth,
                  QStringLiteral("Ek geçiş: %1 yüz %2 = %3 t·cm için (%4) tasarlandı, "
                                 "As = %5 cm²; yöntemin Md ve Mneg geçişleri bu birleşimi "
                                 "almaz, Ast;Asb sonucu yöntemindir.")
                      .arg(Q(FaceText(e.face, kSheetLanguage)), Q(CombinationName(e.combination)),
                           Num(e.record.Md), CaseText(e.record), Num(e.record.Ast)),
                  SheetFont(8.5));
    }
    QString si;
    for (int i = 0; i < d.checkCount; ++i) {
        const PassCheck &c = d.checks[static_cast<std::size_t>(i)];
        si += (i ? QStringLiteral("; ") : QString()) + Q(CombinationName(c.combination)) +
              QStringLiteral(" M = ") + Si(c.M, MethodUnit::Moment) +
              (c.hasBars ? QStringLiteral(", Mr = ") + Si(c.Mr, MethodUnit::Moment) : QString());
    }
    SiLine(si);
    // The method of the check and where its limits come from are on the
    // cover; here the section's own numbers.
    Paragraph(kMargin, kContentWidth,
              QStringLiteral("Sınırlar: Mr ≥ M; ρ ≥ ρmin = %1; ρ ≤ %2; c ≤ %3 · 6 d / (6 + fyd) "
                             "(denetimin yöntemi ve dayanakları kapakta).")
                  // One pass over the arguments: a Turkish percentage ("%2")
                  // is no placeholder then.
                  .arg(d.hasRhoMin ? Percent(d.rhoMin, 3) : QStringLiteral("—"),
                       Percent(kMaxTensionRatio, 0), Val(0.85)),
              SheetFont(7.5), kMuted);
}

// The stirrups: the shear combinations, TS500's concrete share and limit,
// what the stirrups must carry, and the spacing of both zones against
// their limits.
void Sheet::Shear(const InputValues &in, const EnteredRow &entered, const ShearDesign &s) {
    Heading(QStringLiteral("Kesme donatısı"), 30);
    ShearForces(entered, s);
    ShearCombinations(s);
    y_ += 3;
    ShearSteps(in, s);
    if (s.designed)
        ShearZones(s);
    ShearVerdict(s);
}

// The forces as entered, and the capacity shear: given, from the beam or
// missing.
void Sheet::ShearForces(const EnteredRow &entered, const ShearDesign &s) {
    // Each force as entered, and in t where its unit was another.
    const CheckSet &checks = BuiltInChecks();
    const std::size_t first = checks.FirstInput(checks.IndexOf(ShearCheck()));
    const auto force = [&](std::size_t i) {
        const double program = s.input.*kShearInputValues[i];
        const EnteredValue &e = entered.checkInputs[first + i];
        const std::string_view name = checks.Input(first + i).name;
        QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
                       QStringLiteral(" = ");
        if (entered.fromTable && e.given && !e.unit.empty() && e.value != program)
            return text + Val(e.value) + QLatin1Char(' ') + QString::fromStdString(e.unit) +
                   QStringLiteral(" (") + Num(program, 3) + QStringLiteral(" t)");
        return text + Val(program) + QStringLiteral(" t");
    };
    QString forces = QStringLiteral("Kesme kuvvetleri: ");
    for (std::size_t i = 0; i < kCapacityShearInput; ++i)
        forces += force(i) + (i + 1 < kCapacityShearInput ? QStringLiteral(", ") : QString());
    forces +=
        s.input.fromBeam ? QStringLiteral("; kapasite kesmesi Vcap = Ve = %1 t, kirişin iki ucunun "
                                          "olası momentlerinden (kiriş sayfasında)")
                               .arg(Num(s.input.Vcap))
        : s.input.hasCapacity ? QStringLiteral("; kapasite kesmesi ") + force(kCapacityShearInput)
                              : QStringLiteral("; kapasite kesmesi Vcap verilmedi");
    Paragraph(kMargin, kContentWidth, forces + QLatin1Char('.'), SheetFont(8.5));
}

void Sheet::ShearCombinations(const ShearDesign &s) {
    // The combinations in three columns: two rows instead of six.
    int rowInColumn = 0;
    const QFont row = SheetFont(8);
    const QFont strongRow = SheetFont(8, true);
    const auto valueRow = [&](const QString &label, double value, bool strong = false) {
        const double column = kContentWidth / 3;
        const double left = kMargin + column * (rowInColumn / 2);
        if (rowInColumn == 0)
            Room(2 * kLine);
        else if (rowInColumn % 2 == 0)
            y_ -= 2 * kLine;
        Text(left, label, strong ? strongRow : row);
        TextRight(left + column - 16, Num(value), strong ? strongRow : row);
        Text(left + column - 13, QStringLiteral("t"), row);
        y_ += kLine;
        ++rowInColumn;
    };
    const QString formulas[] = {Formula(QStringLiteral("Vu1 = 1.4 Vg + 1.6 Vq")),
                                Formula(QStringLiteral("Vu2 = Vg + 1.3 Vq + 1.3 Vw")),
                                Formula(QStringLiteral("Vu3 = Vg + Vq + Ve")),
                                Formula(QStringLiteral("Vu4 = 0.9 Vg − 1.3 Vw")),
                                Formula(QStringLiteral("Vu5 = 0.9 Vg − Ve"))};
    for (std::size_t i = 0; i < s.Vu.size(); ++i)
        valueRow(formulas[i], s.Vu[i]);
    valueRow(s.input.hasCapacity ? QStringLiteral("Vd = en büyük (|Vu|, |Vcap|)")
                                 : QStringLiteral("Vd = en büyük |Vu|"),
             s.Vd, true);
    if (options_.siUnits) {
        const auto kn = [&](double value) { return Num(InSi(value, MethodUnit::Force), 2); };
        QString si = QStringLiteral("Vu1 … Vu5 = ");
        for (std::size_t i = 0; i < s.Vu.size(); ++i)
            si += kn(s.Vu[i]) + (i + 1 < s.Vu.size() ? QStringLiteral("; ") : QString());
        si += QStringLiteral(" kN; Vd = %1, Vcr = %2, Vc = %3, Vmax = %4 kN; fctd = %5, fywd = %6")
                  .arg(kn(s.Vd), kn(s.Vcr), kn(s.Vc), kn(s.Vmax),
                       Num(InSi(s.fctd, MethodUnit::Stress), 2),
                       Num(InSi(s.fywd, MethodUnit::Stress), 2)) +
              QStringLiteral(" MPa");
        y_ += 1;
        SiLine(si);
    }
}

void Sheet::ShearSteps(const InputValues &in, const ShearDesign &s) {
    const QFont font = SheetFont(8.5);
    // The steps in two columns, each a paragraph.
    std::vector<Flowed> steps;
    const auto step = [&](const QString &text, const QFont &f = SheetFont(8.5),
                          const QColor &ink = kInk) {
        steps.push_back({text, f, ink});
    };
    step(Formula(QStringLiteral("d = D − çekme donatısının ağırlık merkezi = %1 cm; fctd = 0.35 "
                                "√fck / 1.5 = %2 kg/cm² (fck = 1.5 fcd); etriye çeliği "
                                "fywd = %3 kg/cm²%4."))
             .arg(Num(s.d), Num(s.fctd), Num(s.fywd),
                  s.fywd == in.Fyd ? QStringLiteral(" (Fyd)") : QString()));
    step((Formula(QStringLiteral("Vcr = 0.65 fctd bw d = %1 t")) +
          QStringLiteral(" (TS500 8.1); ") + Formula(QStringLiteral("Vc = 0.8 Vcr = %2 t.")))
             .arg(Num(s.Vcr), Num(s.Vc)));
    // The upper limit: TS500's, and TBDY's for a section that resists
    // earthquake; the smaller governs.
    const QString ts500 =
        Formula(QStringLiteral("0.22 fcd bw d = %1 t (TS500)")).arg(Num(s.VmaxTS500));
    const QString tbdy = Formula(QStringLiteral("0.85 √fck bw d = %1 t (TBDY 2018, fck = 1.5 fcd)"))
                             .arg(Num(s.VmaxTBDY));
    step((s.seismic ? QStringLiteral("Kesit depreme karşı koyuyor: Vmax = en küçük (%1; %2) "
                                     "= %3 t, %4 sınırı belirleyici: Vd %5 Vmax.")
                          .arg(ts500, tbdy, Num(s.Vmax), Q(ShearLimitName(s.tbdyGoverns)),
                               s.Vd <= s.Vmax ? QStringLiteral("≤") : QStringLiteral(">"))
                    : QStringLiteral("Vmax = %1, %2 sınırı belirleyici (deprem yok): Vd %3 "
                                     "Vmax.")
                          .arg(ts500, Q(ShearLimitName(false)),
                               s.Vd <= s.Vmax ? QStringLiteral("≤") : QStringLiteral(">"))),
         s.designed ? font : SheetFont(9, true));
    // How the program chooses a stirrup is said on the cover.
    step(QStringLiteral("Etriye Ø%1, %2 kollu%5: Asw = %3 cm²; kollar arası %4 mm (en çok 350 "
                        "mm).")
             .arg(s.stirrup)
             .arg(s.legs)
             .arg(Num(s.Asw, 3), Num(s.legSpacing, 0),
                  s.stirrupChosen ? QStringLiteral(" (program seçti)") : QString()));
    if (s.designed) {
        step((s.Vd > s.Vcr ? QStringLiteral("Vd > Vcr: Asw/s = (Vd − Vc) / (fywd d) = %1 cm²/cm")
                                 .arg(Num(std::max(s.AswSRequired, 0.0), 4))
                           : QStringLiteral("Vd ≤ Vcr: en az donatı")) +
             Formula(QStringLiteral("; en az Asw/s = 0.3 fctd bw / fywd = %1 cm²/cm."))
                 .arg(Num(s.AswSMin, 4)));
        step((s.input.fromBeam
                  ? QStringLiteral("Depremin kesmedeki payı E = (Mp,i + Mp,j) / ln = %1 t, "
                                   "Vcap / 2 = %2 t ile karşılaştırılır. ")
                        .arg(Num(s.earthquakeShear), Num(std::fabs(s.input.Vcap) / 2))
              : s.input.hasCapacity
                  ? QStringLiteral("Depremin kesmedeki payı E = en büyük (|Vcap| − |Vg + "
                                   "Vq|, |Ve|) = %1 t, Vd / 2 = %2 t ile karşılaştırılır. ")
                        .arg(Num(s.earthquakeShear), Num(s.Vd / 2))
                  : QString()) +
             (s.concreteIgnoredInZones
                  ? (s.input.hasCapacity
                         ? QStringLiteral("%2: sarılma bölgelerinde beton "
                                          "katkısı alınmaz, Vc = 0 (TBDY 2018 7.4.5); "
                                          "Asw/s = Vd / (fywd d) = %1 cm²/cm.")
                               .arg(Num(s.AswSRequiredConfinement, 4),
                                    s.input.fromBeam ? QStringLiteral("E > Vcap / 2")
                                                     : QStringLiteral("E > Vd / 2"))
                         : QStringLiteral("Sarılma bölgelerinde deprem kesmesi deprem "
                                          "birleşiminin yarısından çok (|Ve| > %2 |Vg + "
                                          "Vq + Ve|): beton katkısı alınmaz, Vc = 0 "
                                          "(TBDY 2018 7.4.5); Asw/s = Vd / (fywd d) = "
                                          "%1 cm²/cm.")
                               .arg(Num(s.AswSRequiredConfinement, 4), Val(0.5)))
                  : QStringLiteral("Sarılma bölgelerinde beton katkısı alınır: deprem "
                                   "kesmesi tasarım kesmesinin yarısını aşmıyor.")));
    }
    TwoColumns(steps);
}

// The two zones against their limits.
void Sheet::ShearZones(const ShearDesign &s) {
    const QFont small = SheetFont(8);
    Room(30);
    const double columns[] = {kMargin, kMargin + 150, kMargin + 220, kMargin + 420, kMargin + 460};
    const QString heads[] = {QStringLiteral("Bölge"), QStringLiteral("s gereken"),
                             QStringLiteral("Sınırlar"), QStringLiteral("s"),
                             QStringLiteral("Etriye")};
    y_ += 4;
    for (int i = 0; i < 5; ++i)
        Text(columns[i], heads[i], SheetFont(8.5, true));
    y_ += 3;
    Rule();
    y_ += 11;
    const auto zone = [&](const QString &name, double required, const QString &limits, int spacing,
                          SpacingLimit governs) {
        Room(13);
        Text(columns[0], name, small);
        Text(columns[1], Num(required) + QStringLiteral(" cm"), small);
        const double used = Text(columns[2], limits, small);
        // What governs after the limits, or beneath them when the line
        // is too short for both.
        const QString governing =
            QStringLiteral("belirleyen: ") + Q(SpacingLimitText(governs, kSheetLanguage));
        const QFont note = SheetFont(7.5);
        double beneath = 0;
        if (columns[2] + used + 8 + QFontMetricsF(note, &writer_).horizontalAdvance(governing) <=
            columns[3] - 6) {
            Text(columns[2] + used + 8, governing, note, kMuted);
        } else {
            y_ += 10;
            Text(columns[2], governing, note, kMuted);
            y_ -= 10;
            beneath = 10;
        }
        Text(columns[3], QStringLiteral("%1 cm").arg(spacing), small);
        Text(columns[4], Q(StirrupSpacingText(s.stirrup, spacing)), SheetFont(8.5, true));
        y_ += 12 + beneath;
    };
    QString zoneLimits = QStringLiteral("d/4 = %1").arg(Num(s.d / 4));
    if (s.smallestBar > 0)
        zoneLimits +=
            QStringLiteral(", 8Ø%1 = %2").arg(s.smallestBar).arg(Num(s.barSpacingLimit, 1));
    zoneLimits += QStringLiteral(", 15 cm");
    zone(QStringLiteral("Sarılma, 2h = %1 cm").arg(Val(s.confinementLength)),
         s.sRequiredConfinement, zoneLimits, s.sConfinement, s.confinementGoverns);
    zone(QStringLiteral("Orta"), s.sRequired,
         QStringLiteral("%1 = %2%3")
             .arg(s.highShear ? QStringLiteral("d/4") : QStringLiteral("d/2"), Num(s.middleLimit),
                  s.highShear ? QStringLiteral(" (Vd > 3 Vcr)") : QString()),
         s.sMiddle, s.middleGoverns);
    // How spacings are rounded and where the zones lie: on the cover.
}

void Sheet::ShearVerdict(const ShearDesign &s) {
    if (s.warnings.Has(WarningCode::CapacityShearNotGiven))
        Paragraph(kMargin, kContentWidth,
                  Q(WarningSentence(WarningCode::CapacityShearNotGiven, kSheetLanguage)),
                  SheetFont(8.5, true), kFailInk);
    y_ += 6;
    Room(14);
    Text(kMargin, QStringLiteral("Kesme:"), SheetFont(10, true));
    Text(kMargin + 50,
         s.ok ? Words(Phrase::Holds)
              : Words(Phrase::Fails) + QStringLiteral(" (nedenleri uyarılarda)"),
         SheetFont(10, true), s.ok ? kPass : kFailInk);
    y_ += 12;
}

void Sheet::Drawing(const InputValues &in, const Detail *d, const ShearDesign *shear,
                    const QRectF &box) {
    if (measuring_)
        return; // a box of its own size: it moves no text
    const SectionGeometry g = MakeSectionGeometry(in, d, kSheetLanguage, shear, options_.numbers);
    painter_.setPen(QPen(kRule, 0.5));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(box);
    painter_.setFont(SheetFont(8, true));
    painter_.setPen(kInk);
    // At the box's foot: the labels above the section may be wide.
    painter_.drawText(QPointF(box.left() + 6, box.bottom() - 6), QStringLiteral("Kesit"));
    if (!g.drawable) {
        painter_.setFont(SheetFont(8.5));
        painter_.setPen(kMuted);
        painter_.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, Words(Phrase::CannotDraw));
        return;
    }
    // Room for dimensions at the sides and labels above and below; with
    // stirrups, a line more at the foot for their spacing.
    const bool stirrups = !g.stirrupText.empty();
    const QRectF area = box.adjusted(44, 50, -44, stirrups ? -64 : -50);
    // The largest standard scale at which the section fits, stated: a
    // sheet printed at full size can be measured.
    const double fit = std::min(area.width() / g.width, area.height() / g.height) / kPointsPerCm;
    const double ratio = DrawingScale(fit);
    const double scale = std::min(kPointsPerCm / ratio, fit * kPointsPerCm);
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
    // A flange cut short: a break line (a zigzag) across it at each end.
    for (const BreakLine &b : g.breaks) {
        const QPointF top = map({b.x, b.top}), bottom = map({b.x, b.bottom});
        const double h = bottom.y() - top.y();
        QPolygonF zigzag;
        zigzag << QPointF(top.x(), top.y() - 4) << QPointF(top.x(), top.y() + h * 0.35)
               << QPointF(top.x() - 4, top.y() + h * 0.45)
               << QPointF(top.x() + 4, top.y() + h * 0.55) << QPointF(top.x(), top.y() + h * 0.65)
               << QPointF(top.x(), bottom.y() + 4);
        painter_.setPen(QPen(Qt::white, 3));
        painter_.drawPolyline(zigzag);
        painter_.setPen(QPen(kInk, 0.7));
        painter_.drawPolyline(zigzag);
    }

    if (g.hasStirrup) {
        // The stirrup as the band between its outer and inner edges.
        const auto rect = [&](const Box &b) {
            return QRectF(map({b.left, b.top}), map({b.right, b.bottom}));
        };
        QPainterPath band;
        band.addRect(rect(g.stirrupOuter));
        band.addRect(rect(g.stirrupInner));
        for (double x : g.innerLegs)
            band.addRect(rect({x - g.legWidth / 2, g.stirrupInner.top, x + g.legWidth / 2,
                               g.stirrupInner.bottom}));
        painter_.setPen(QPen(kMuted, 0.3));
        painter_.setBrush(kMuted);
        painter_.drawPath(band);
    }
    // The scale, and what the drawing assumes, at the foot.
    painter_.setFont(SheetFont(7.5));
    painter_.setPen(kMuted);
    painter_.drawText(QRectF(box.left() + 40, box.bottom() - 13, box.width() - 46, 10),
                      Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Ölçek 1:") + Val(ratio));
    if (stirrups) {
        painter_.setFont(SheetFont(8, true));
        painter_.setPen(kInk);
        painter_.drawText(QRectF(box.left() + 6, box.bottom() - 27, box.width() - 12, 12),
                          Qt::AlignRight | Qt::AlignVCenter,
                          Words(Phrase::StirrupsCaption) + QStringLiteral(" ") + Q(g.stirrupText));
    }

    // The faces in tension marked along them: the positive moment's solid,
    // the reversal's dashed.
    const auto markFace = [&](bool bottom, Qt::PenStyle style) {
        const double left = bottom ? g.webLeft : 0;
        const double right = bottom ? g.webRight : g.width;
        QPen pen(kTension, 2.5);
        pen.setStyle(style);
        painter_.setPen(pen);
        painter_.drawLine(map({left, bottom ? g.height : 0}), map({right, bottom ? g.height : 0}));
    };
    if (g.hasTensionFace) {
        const bool bottom = g.tensionFace == FaceSide::Bottom;
        markFace(bottom, Qt::SolidLine);
        if (g.reversalTension)
            markFace(!bottom, Qt::DashLine);
    }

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
        const QString text = QString::fromStdString(label.text);
        if (label.mark.empty()) {
            painter_.drawText(QRectF(at.x() - 70, y - 6, 140, 12), Qt::AlignCenter, text);
            continue;
        }
        // The face in tension: its bars, then the mark in the tension colour.
        const QString mark = QStringLiteral(" · ") + QString::fromStdString(label.mark);
        const QFontMetricsF metrics(labelFont, &writer_);
        const double width = metrics.horizontalAdvance(text) + metrics.horizontalAdvance(mark);
        const double left = at.x() - width / 2;
        painter_.drawText(QPointF(left, y + 4), text);
        painter_.setPen(kTension);
        painter_.drawText(QPointF(left + metrics.horizontalAdvance(text), y + 4), mark);
    }
}

// "Sol mesnet": a word of the detail's table as a sentence begins.
QString Capitalised(QString q) {
    if (!q.isEmpty())
        q[0] = q[0].toUpper();
    return q;
}

void Sheet::BeamPage(const SheetBeam &b) {
    NewPage();
    const BeamResult &beam = b.result;
    const DetailWords &w = DetailWordsIn(kSheetLanguage);
    const Name name{QString::fromStdString(beam.name), {}};
    continuation_ = Name{{}, BeamTitle(b)};
    // Which rows it is made of, and its lengths.
    QString rows;
    const QString places[3] = {
        Q(w.ends[0]), Q(LocationText(Location::Span, kSheetLanguage)).toLower(), Q(w.ends[1])};
    for (std::size_t slot = 0; slot < 3; ++slot)
        if (b.has[slot])
            rows += (rows.isEmpty() ? QString() : QStringLiteral(", ")) + places[slot] +
                    QLatin1Char(' ') + Q(w.line) + QLatin1Char(' ') +
                    QString::number(b.lines[slot]);
    QString subtitle = Capitalised(rows);
    if (beam.hasClearSpan)
        subtitle += QStringLiteral(" · ln = %1 cm").arg(Val(beam.ln));
    if (beam.ends[0].present && beam.ends[1].present)
        subtitle += QStringLiteral(" ·%1%2 cm").arg(Q(w.zones).mid(1), Val(beam.zoneLength));
    const bool cut = Title(BeamWord() + QLatin1Char(' '), name, {}, subtitle);
    if (beam.conflicting) {
        Paragraph(kMargin, kContentWidth, QString::fromStdString(BeamErrorText(beam)),
                  SheetFont(9, true), kFailInk);
        y_ += 4;
    } else {
        Heading(Words(Phrase::BeamElevation), kElevationHeight);
        Elevation(b, QRectF(kMargin, y_ - 8, kContentWidth, kElevationHeight));
        y_ += kElevationHeight;
        Heading(Words(Phrase::CapacityShear));
        y_ += 2;
        CapacityShearSteps(b);
    }
    Room(16);
    y_ += 4;
    const double used =
        Text(kMargin, Capitalised(Q(w.beamCheck)) + QLatin1Char(':'), SheetFont(10, true));
    Text(kMargin + used + 8, beam.ok ? Words(Phrase::Holds) : Words(Phrase::Fails),
         SheetFont(10, true), beam.ok ? kPass : kFailInk);
    y_ += 12;
    Warnings(beam.warnings);
    if (cut) {
        Heading(QStringLiteral("Kirişin tam adı"));
        Paragraph(kMargin, kContentWidth, name.given, SheetFont(8));
    }
}

// The capacity shear worked out with its numbers: each end's moments and
// Vdy, both sway directions, each end's Ve and what follows from it.
void Sheet::CapacityShearSteps(const SheetBeam &b) {
    const BeamResult &beam = b.result;
    const DetailWords &w = DetailWordsIn(kSheetLanguage);
    const QFont font = SheetFont(8.5);
    const QFont bold = SheetFont(8.5, true);
    if (!beam.hasCapacity) {
        Paragraph(kMargin, kContentWidth,
                  Capitalised(Q(w.noCapacity)) + QStringLiteral(" (uyarılara bakın)."), bold,
                  kFailInk);
        return;
    }
    const CapacityShear &c = beam.capacity;
    const QString tcm = QStringLiteral(" t·cm");
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        const BeamEndResult &end = beam.ends[e];
        const EndMoments &m = end.moments;
        Paragraph(kMargin, kContentWidth,
                  Formula(QStringLiteral("%1 (%2 %3): Mr üst = %4 t·cm, Mr alt = %5 t·cm; Mp = "
                                         "1.4 Mr: Mp üst = %6 t·cm, Mp alt = %7 t·cm; Vdy = %8 t "
                                         "(%9)."))
                      .arg(Capitalised(Q(w.ends[e])), Q(w.line), QString::number(end.line),
                           Num(m.MrTop), Num(m.MrBottom), Num(m.MpTop), Num(m.MpBottom),
                           Num(end.Vdy),
                           Words(end.VdyGiven ? Phrase::VdyFromColumn : Phrase::VdyFromLoads)),
                  font);
        y_ += 2;
    }
    const EndMoments &left = beam.ends[0].moments, &right = beam.ends[1].moments;
    const double sums[2][2] = {{left.MpTop, right.MpBottom}, {left.MpBottom, right.MpTop}};
    const QString terms[2] = {QStringLiteral("Mp,sol üst + Mp,sağ alt"),
                              QStringLiteral("Mp,sol alt + Mp,sağ üst")};
    for (std::size_t d = 0; d < 2; ++d) {
        const bool governs = static_cast<std::size_t>(c.governs) == d;
        Paragraph(kMargin, kContentWidth,
                  QStringLiteral("%1: Mp,i + Mp,j = %2 = %3 + %4 = %5 t·cm; (Mp,i + Mp,j) / ln = "
                                 "%5 / %6 = %7 t; Ve = Vdy + (Mp,i + Mp,j) / ln: sol %8 t, sağ "
                                 "%9 t%10.")
                      .arg(Capitalised(Q(w.directions[d])), terms[d], Num(sums[d][0]),
                           Num(sums[d][1]), Num(c.sumOfMoments[d]), Val(beam.ln),
                           Num(c.directionShear[d]), Num(c.directionVe[d][0]),
                           Num(c.directionVe[d][1]))
                      .arg(governs ? QStringLiteral(" —") + Q(w.governs) : QString()),
                  governs ? bold : font);
        y_ += 2;
    }
    for (std::size_t e = 0; e < kBeamEnds; ++e) {
        const BeamEndResult &end = beam.ends[e];
        QString text = Capitalised(Q(w.ends[e])) + QStringLiteral(": ");
        if (end.VeGiven)
            text += Q(w.veGiven) + Num(end.Ve) + QStringLiteral(" t; ") +
                    Words(end.concreteIgnored ? Phrase::ZonesWithoutConcrete
                                              : Phrase::ZonesWithConcrete);
        else
            text += QStringLiteral("Ve = %1 + %2 = %3 t; (Mp,i + Mp,j) / ln = %2 t %4 Ve / 2 = "
                                   "%5 t: %6")
                        .arg(Num(end.Vdy), Num(c.momentShear), Num(end.Ve),
                             end.concreteIgnored ? QStringLiteral(">") : QStringLiteral("≤"),
                             Num(end.Ve / 2),
                             Words(end.concreteIgnored ? Phrase::ZonesWithoutConcrete
                                                       : Phrase::ZonesWithConcrete));
        if (end.hasStirrups) {
            const ShearDesign &s = end.stirrups;
            text +=
                QStringLiteral("; Vmax = %1 t, Ve %2 Vmax; %3 %4.")
                    .arg(Num(s.Vmax), end.Ve <= s.Vmax ? QStringLiteral("≤") : QStringLiteral(">"),
                         Words(Phrase::ZoneStirrups),
                         s.designed ? Q(ZoneStirrupsText(s.stirrup, s.sConfinement, s.legs,
                                                         kSheetLanguage))
                                    : Words(Phrase::NoStirrups));
        } else {
            text += QStringLiteral("; ") + Words(Phrase::ZoneStirrups) + QLatin1Char(' ') +
                    Words(Phrase::NoStirrups) + QLatin1Char('.');
        }
        const bool holds = end.hasStirrups && end.stirrups.ok && end.Ve <= end.stirrups.Vmax;
        Paragraph(kMargin, kContentWidth, text, font, holds ? kInk : kFailInk);
        y_ += 2;
    }
    if (beam.hasContinuity) {
        const Continuity &k = beam.continuity;
        QString text = QStringLiteral("%1: %2 %3, %4 %5.")
                           .arg(Words(Phrase::ContinuousBarsNote),
                                Q(FaceText(FaceSide::Top, kSheetLanguage)), BarsText(k.top),
                                Q(FaceText(FaceSide::Bottom, kSheetLanguage)), BarsText(k.bottom));
        for (int i = 0; i < k.raisedCount; ++i) {
            const Continuity::Raised &r = k.raised[static_cast<std::size_t>(i)];
            text += QStringLiteral(" %1 %2, %3: %4 → %5 (%6).")
                        .arg(Capitalised(Q(w.line)), QString::number(r.line),
                             Q(FaceText(r.face, kSheetLanguage)), BarsText(r.before),
                             BarsText(r.after), Words(Phrase::RaisedFace));
        }
        Paragraph(kMargin, kContentWidth, text, font);
        y_ += 2;
    }
}

// The elevation to a stated scale: the geometry comes whole from
// present/beam_elevation.h, mapped here to the page.
void Sheet::Elevation(const SheetBeam &b, const QRectF &box) {
    if (measuring_)
        return;
    painter_.setPen(QPen(kRule, 0.5));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(box);
    // Above: the bars' labels and the support bars' reach; beneath: the
    // bottom bars, the zones' stirrups and two rows of dimensions.
    const QRectF area = box.adjusted(12, 56, -12, -76);
    const BeamSections rows{b.has[0] ? &b.rows[0] : nullptr, b.has[1] ? &b.rows[1] : nullptr,
                            b.has[2] ? &b.rows[2] : nullptr};
    const BeamElevation g =
        MakeBeamElevation(b.result, rows, area.width() / kPointsPerCm, area.height() / kPointsPerCm,
                          kSheetLanguage, options_.numbers);
    if (!g.drawable) {
        painter_.setFont(SheetFont(8.5));
        painter_.setPen(kMuted);
        painter_.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, Words(Phrase::CannotDrawBeam));
        return;
    }
    const double scale = kPointsPerCm / g.ratio;
    const QPointF origin(area.center().x() - (g.left + g.right) / 2 * scale,
                         area.center().y() - (g.top + g.bottom) / 2 * scale);
    const auto map = [&](double x, double y) {
        return QPointF(origin.x() + x * scale, origin.y() + y * scale);
    };
    // The columns, hatched, and the beam between their faces; the
    // confinement zones tinted.
    painter_.setPen(QPen(kInk, 0.8));
    for (const auto &stub : {g.stubLeft, g.stubRight}) {
        const QRectF r(map(stub[0], g.top), map(stub[1], g.bottom));
        painter_.setBrush(kConcrete);
        painter_.drawRect(r);
        painter_.setBrush(QBrush(kRule, Qt::BDiagPattern));
        painter_.drawRect(r);
    }
    painter_.setBrush(kConcrete);
    painter_.drawRect(QRectF(map(0, 0), map(g.ln, g.depth)));
    const QColor zoneTint(255, 236, 200);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(zoneTint);
    for (const StirrupZone &z : g.zones)
        if (z.kind != ZoneKind::Middle)
            painter_.drawRect(QRectF(map(z.from, 0), map(z.to, g.depth)));
    painter_.setBrush(Qt::NoBrush);
    painter_.setPen(QPen(kInk, 0.8));
    painter_.drawRect(QRectF(map(0, 0), map(g.ln, g.depth)));
    // The stirrups, between the top and bottom bars' lines.
    double barTop = g.depth * 0.1, barBottom = g.depth * 0.9;
    for (const ElevationBar &bar : g.bars) {
        if (bar.role == BarRole::TopContinuous)
            barTop = bar.y;
        else if (bar.role == BarRole::Bottom)
            barBottom = bar.y;
    }
    painter_.setPen(QPen(kMuted, 0.4));
    for (const StirrupZone &z : g.zones)
        for (double x : z.at)
            painter_.drawLine(map(x, barTop - 1), map(x, barBottom + 1));
    // The bars, hooked down (top) or up (bottom) into the columns.
    const QFont labelFont = SheetFont(7.5, true);
    const QFontMetricsF metrics(labelFont, &writer_);
    const QColor supportInk(0, 70, 160);
    const double hook = std::min(g.depth * 0.3, 20.0);
    // Labels never over one another: one that would meet a label already
    // placed moves a line further from the beam.
    std::vector<QRectF> above, below;
    const auto place = [&](std::vector<QRectF> &placed, QRectF r, double step) {
        r.moveLeft(std::clamp(r.left(), box.left() + 4, box.right() - 4 - r.width()));
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF &other : placed)
                if (r.intersects(other.adjusted(-3, 0, 3, 0))) {
                    r.translate(0, step);
                    moved = true;
                }
        }
        placed.push_back(r);
        return r;
    };
    const double beamTop = map(0, 0).y(), beamBottom = map(0, g.depth).y();
    for (const ElevationBar &bar : g.bars) {
        const bool top = bar.role != BarRole::Bottom;
        const bool support =
            bar.role == BarRole::TopSupportLeft || bar.role == BarRole::TopSupportRight;
        const QColor ink = support ? supportInk : kInk;
        painter_.setPen(QPen(ink, 1.3));
        const double bend = top ? hook : -hook;
        QPolygonF line;
        if (bar.role != BarRole::TopSupportRight)
            line << map(bar.from, bar.y + bend);
        line << map(bar.from, bar.y) << map(bar.to, bar.y);
        if (bar.role != BarRole::TopSupportLeft)
            line << map(bar.to, bar.y + bend);
        painter_.drawPolyline(line);
        // The label: above the beam for the top bars (the continuous ones
        // in the middle, each support's over its region), beneath for the
        // bottom.
        const QString words = Words(bar.role == BarRole::TopContinuous ? Phrase::ContinuousBars
                                    : bar.role == BarRole::Bottom      ? Phrase::BottomBars
                                                                       : Phrase::SupportBars);
        const QString text =
            QString::fromStdString(bar.label) + QStringLiteral(" (") + words + QLatin1Char(')');
        const double x = bar.role == BarRole::TopSupportLeft    ? std::max(0.0, bar.to / 2)
                         : bar.role == BarRole::TopSupportRight ? (bar.from + g.ln) / 2
                                                                : g.ln / 2;
        const double width = metrics.horizontalAdvance(text) + 2;
        const double centre = map(x, 0).x();
        const QRectF r =
            top ? place(above, QRectF(centre - width / 2, beamTop - 13, width, 10), -11)
                : place(below, QRectF(centre - width / 2, beamBottom + 2, width, 10), 10);
        painter_.setFont(labelFont);
        painter_.setPen(ink);
        painter_.drawText(r, Qt::AlignCenter, text);
    }
    // The zones' stirrups beneath, then the dimensions.
    const QFont small = SheetFont(7.5);
    const QFontMetricsF smallMetrics(small, &writer_);
    painter_.setFont(small);
    painter_.setPen(kInk);
    for (const StirrupZone &z : g.zones) {
        const QString text = QString::fromStdString(z.label);
        const double width = smallMetrics.horizontalAdvance(text) + 2;
        const double centre = map((z.from + z.to) / 2, 0).x();
        painter_.drawText(place(below, QRectF(centre - width / 2, beamBottom + 13, width, 10), 10),
                          Qt::AlignCenter, text);
    }
    double highest = beamTop - 4, lowest = beamBottom + 4;
    for (const QRectF &r : above)
        highest = std::min(highest, r.top());
    for (const QRectF &r : below)
        lowest = std::max(lowest, r.bottom());
    for (const ElevationDimension &d : g.dimensions) {
        const double level = d.above ? highest - 6 - 14 * d.row : lowest + 6 + 14 * d.row;
        const QPointF a(map(d.from, 0).x(), level), b2(map(d.to, 0).x(), level);
        painter_.setPen(QPen(kMuted, 0.5));
        painter_.drawLine(a, b2);
        painter_.drawLine(a - QPointF(0, 3), a + QPointF(0, 3));
        painter_.drawLine(b2 - QPointF(0, 3), b2 + QPointF(0, 3));
        painter_.setPen(kMuted);
        const QPointF middle = (a + b2) / 2;
        painter_.drawText(QRectF(middle.x() - 60, d.above ? level - 11 : level + 1, 120, 10),
                          Qt::AlignCenter, QString::fromStdString(d.text));
    }
    painter_.setFont(SheetFont(7.5));
    painter_.setPen(kMuted);
    painter_.drawText(QRectF(box.left() + 6, box.bottom() - 12, box.width() - 12, 10),
                      Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("Ölçek 1:") + Val(g.ratio) + QStringLiteral(" · ölçüler cm"));
}

void Sheet::Warnings(const kesit::Warnings &warnings) {
    const QFont font = SheetFont(8.5);
    if (warnings.Empty()) {
        // The heading and that there is nothing under it, on one line.
        Room(18);
        y_ += 4;
        const double used = Text(kMargin, QStringLiteral("Uyarılar:"), SheetFont(9.5, true));
        Text(kMargin + used + 6, Words(Phrase::NoWarnings), font, kMuted);
        y_ += 12;
        return;
    }
    Heading(QStringLiteral("Uyarılar"));
    for (WarningCode code : warnings.List()) {
        const QString sentence = Q(WarningSentence(code, kSheetLanguage));
        painter_.setFont(font);
        Room(painter_
                 .boundingRect(QRectF(0, 0, kContentWidth - 10, 1000), Qt::TextWordWrap, sentence)
                 .height());
        Text(kMargin, QStringLiteral("•"), font, kFailInk);
        Paragraph(kMargin + 10, kContentWidth - 10, sentence, font);
        y_ += 3;
    }
}

// The classes a section's strengths came from, or that they were typed.
void LearnMaterials(SheetContents &contents, const SheetSection &s) {
    if (s.malformed || !s.result.inputsRead)
        return;
    const MaterialClasses &m = s.result.materials;
    contents.concrete[static_cast<std::size_t>(m.concrete)] = true;
    contents.steel[static_cast<std::size_t>(m.steel)] = true;
    contents.strengthsEntered = contents.strengthsEntered || m.concrete == ConcreteClass::None ||
                                m.steel == SteelClass::None;
}

// The first page: what the sheet is of, on what basis it was worked out,
// where each section is, and who signs it.
void Sheet::Cover(const SheetContents &contents, std::size_t sections, bool summary) {
    NewPage();
    if (measuring_)
        return; // one page, whatever it holds
    const TitleBlock &t = options_.title;
    const auto given = [](const std::string &text) {
        return text.empty() ? QStringLiteral("—") : QString::fromUtf8(text.c_str());
    };
    y_ += 14;
    Text(kMargin, QStringLiteral("Betonarme kiriş kesitleri: donatı hesabı"), SheetFont(17, true));
    y_ += 16;
    Text(kMargin, QStringLiteral("Hesap raporu eki · %1 kesit").arg(sections), SheetFont(9.5),
         kMuted);
    y_ += 10;
    Rule(0.8);
    y_ += 16;
    const QFont label = SheetFont(9, true);
    const QFont font = SheetFont(9);
    // A label and its text, wrapped beside it.
    const auto item = [&](const QString &name, const QString &text, double indent = 110) {
        Text(kMargin, name, label);
        Paragraph(kMargin + indent, kContentWidth - indent, text, font);
        y_ += 2;
    };
    QString company = given(t.company);
    item(QStringLiteral("Proje"), given(t.project));
    item(QStringLiteral("Yapı"), given(t.building));
    item(QStringLiteral("Hesabı yapan"), given(t.engineer));
    item(QStringLiteral("Firma"), company);
    item(QStringLiteral("Revizyon"),
         t.revision.empty() ? QStringLiteral("0") : QString::fromUtf8(t.revision.c_str()));
    item(QStringLiteral("Tarih"), options_.date.toString(QStringLiteral("dd.MM.yyyy")));

    Heading(QStringLiteral("Hesap esasları"));
    item(QStringLiteral("Yönetmelikler"),
         QStringLiteral("TS500:2000 Betonarme Yapıların Tasarım ve Yapım Kuralları; TBDY 2018 "
                        "Türkiye Bina Deprem Yönetmeliği. Eşdeğer dikdörtgen gerilme bloğu."));
    QString materials;
    for (std::size_t i = 1; i < contents.concrete.size(); ++i)
        if (contents.concrete[i]) {
            const auto c = static_cast<ConcreteClass>(i);
            materials +=
                QStringLiteral("Beton %1: fck = %2 MPa, γmc = %3, fcd = %4 MPa = %5 "
                               "kg/cm². ")
                    .arg(Q(ClassName(c)), Val(CharacteristicStrength(c)), Val(kConcreteFactor),
                         Num(CharacteristicStrength(c) / kConcreteFactor), Num(DesignStrength(c)));
        }
    for (std::size_t i = 1; i < contents.steel.size(); ++i)
        if (contents.steel[i]) {
            const auto c = static_cast<SteelClass>(i);
            materials +=
                QStringLiteral("Donatı çeliği %1: fyk = %2 MPa, γms = %3, fyd = %4 MPa "
                               "= %5 kg/cm². ")
                    .arg(Q(ClassName(c)), Val(CharacteristicStrength(c)), Val(kSteelFactor),
                         Num(CharacteristicStrength(c) / kSteelFactor), Num(DesignStrength(c)));
        }
    if (materials.isEmpty())
        materials = QStringLiteral("Tasarım dayanımları girildiği gibi (Fcd, Fyd; malzeme sınıfı "
                                   "verilmedi), her kesitin sayfasında.");
    else if (contents.strengthsEntered)
        materials += QStringLiteral("Sınıfı verilmeyen kesitlerde tasarım dayanımları girildiği "
                                    "gibi.");
    item(QStringLiteral("Malzeme"), materials.trimmed());
    item(QStringLiteral("Deprem"), QStringLiteral("Deprem tasarım sınıfı DTS %1.")
                                       .arg(Q(SeismicClassName(options_.detailing.dts))));
    QString combinations;
    for (int i = 1; i <= 5; ++i)
        combinations += Combination(i) + (i < 5 ? QStringLiteral("; ") : QStringLiteral(". "));
    item(QStringLiteral("Yük birleşimleri"),
         combinations + QStringLiteral("Kesme kuvvetleri aynı katsayılarla (Vu1 … Vu5)."));
    const BarLayout &layout = options_.detailing.layout;
    item(QStringLiteral("Donatı yerleşimi"),
         QStringLiteral("Net beton örtüsü %1 mm (etriyeye), etriye Ø%2 (satırı kendi etriyesini "
                        "vermedikçe), en büyük agrega %3 mm. Çubuklar etriyenin içinde, net "
                        "aralık en az çap, 25 mm ve agreganın 4/3'ü; sığmayan çubuklar ikinci "
                        "sıraya (çap + en az çap ve 25 mm yukarı). Girilen pas payı tasarımda "
                        "d = D − pas payı için kullanıldı; denetimler çubukların gerçek yerini "
                        "kullanır. Çizimlerin ölçeği, sayfa A4'e tam boyutta basıldığında "
                        "geçerlidir.")
             .arg(layout.clearCover)
             .arg(layout.stirrup)
             .arg(layout.aggregate));
    // What every section's page would otherwise repeat: how the bars are
    // checked and where the limits come from, how the stirrups are chosen
    // and spaced.
    item(QStringLiteral("Denetim"),
         QStringLiteral("Seçilen çubuklarla her yüz, onu çeken birleşimlerin en büyüğü altında: "
                        "tarafsız eksen kuvvet dengesinden (çelik gerilmesi 6 × birim şekil "
                        "değiştirme oranı t/cm², ±fyd ile sınırlı), Mr çekme donatısına göre. "
                        "Sınırlar: Mr ≥ M; ρ ≥ ρmin (TS500 Denk. 7.3, gerçek d ile); ρ ≤ %1 "
                        "(TBDY 2018 7.4.2.2, mesnetler için yazılmış, açıklıkta da uygulandı); "
                        "c ≤ %2 · 6 d / (6 + fyd) (TS500'ün ρ − ρ′ ≤ %2 ρb koşulu her kesit "
                        "biçimi için). En küçük çap 12 mm, her yüzde en az iki çubuk (TBDY 2018 "
                        "7.4.2.4).")
             .arg(Percent(kMaxTensionRatio, 0), Val(0.85)));
    item(QStringLiteral("Kesme"),
         QStringLiteral("Etriye verilmemişse program Ø8, Ø10, Ø12 ve kol sayısı arasında aralığı "
                        "en az 5 cm olan ilk düzeni seçer; kollar arası en çok 350 mm (TBDY 2018 "
                        "7.4.4). Aralıklar tam santimetreye aşağı yuvarlanır. Sarılma bölgesi "
                        "kolon yüzünden 2h boyunca; ilk etriye yüzden en çok 5 cm (TBDY 2018 "
                        "7.4.4)."));
    item(QStringLiteral("Birimler"),
         QStringLiteral("kg/cm², cm, cm², t·cm, t; 1 MPa = 1 / 0,0980665 kg/cm².") +
             (options_.siUnits
                  ? Formula(QStringLiteral(" Sayfalarda SI karşılıkları yanında (hesap "
                                           "yöntemin birimleriyle): 1 t = 9.80665 kN, 1 t·cm = "
                                           "0.0980665 kN·m, 1 kg/cm² = 0.0980665 MPa, 1 cm² = "
                                           "100 mm²."))
                  : QString()));

    // The sections by page, in columns; the summary lists them all.
    Heading(QStringLiteral("Kesitler"));
    const QFont small = SheetFont(8);
    constexpr int kListColumns = 2;
    const double columnWidth = kContentWidth / kListColumns;
    const double signatureTop = kBodyBottom - 96;
    const double listTop = y_;
    const int perColumn = std::max(1, static_cast<int>((signatureTop - 16 - listTop) / 11));
    std::size_t shown = 0;
    if (summary) {
        Text(kMargin, QStringLiteral("Özet tablosu"), small);
        TextRight(kMargin + columnWidth - 12, QStringLiteral("2"), small);
        ++shown;
    }
    std::size_t listed = 0;
    const std::size_t room = static_cast<std::size_t>(perColumn) * kListColumns;
    for (const SheetContents::Entry &entry : contents.entries) {
        if (shown == room)
            break;
        const double x = kMargin + columnWidth * static_cast<double>(shown / perColumn);
        y_ = listTop + 11 * static_cast<double>(shown % perColumn);
        const QString page = QString::number(entry.page);
        const double pageWidth = QFontMetricsF(small, &writer_).horizontalAdvance(page);
        Text(x,
             QFontMetricsF(small, &writer_)
                 .elidedText(QString::fromUtf8(entry.name.c_str()), Qt::ElideRight,
                             columnWidth - 20 - pageWidth),
             small);
        TextRight(x + columnWidth - 12, page, small);
        ++shown;
        ++listed;
    }
    y_ = listTop + 11 * static_cast<double>(std::min<std::size_t>(shown, perColumn));
    const std::size_t rest = contents.entries.size() - listed + contents.unlisted;
    if (rest > 0) {
        Text(kMargin,
             QStringLiteral("… ve %1 kesit daha: özet tablosunda ve sırayla kendi sayfalarında.")
                 .arg(rest),
             small, kMuted);
    }

    // The signatures, at the foot of the page.
    const double boxWidth = (kContentWidth - 20) / 2;
    const struct {
        QString role, name, reg;
    } signers[] = {{QStringLiteral("Hesabı yapan"), given(t.engineer), given(t.engineerReg)},
                   {QStringLiteral("Kontrol eden"), given(t.checker), given(t.checkerReg)}};
    for (int i = 0; i < 2; ++i) {
        const double left = kMargin + i * (boxWidth + 20);
        painter_.setPen(QPen(kInk, 0.6));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(QRectF(left, signatureTop, boxWidth, 92));
        y_ = signatureTop + 14;
        Text(left + 8, signers[i].role, SheetFont(9.5, true));
        y_ += 16;
        Text(left + 8, QStringLiteral("Ad soyad:"), font, kMuted);
        FitText(QRectF(left + 80, y_ - 10, boxWidth - 88, 14), signers[i].name, 9);
        y_ += 16;
        Text(left + 8, QStringLiteral("Oda sicil no:"), font, kMuted);
        FitText(QRectF(left + 80, y_ - 10, boxWidth - 88, 14), signers[i].reg, 9);
        y_ += 26;
        Text(left + 8, QStringLiteral("İmza:"), font, kMuted);
        painter_.setPen(QPen(kInk, 0.5));
        painter_.drawLine(QPointF(left + 80, y_ + 1), QPointF(left + boxWidth - 10, y_ + 1));
    }
}

bool Sheet::Summary(SheetSections &sections, std::string &error) {
    NewPage();
    continuation_ = Name{{}, QStringLiteral("Kiriş kesitleri: özet")};
    Title({}, continuation_, {},
          QStringLiteral("%1 kesit; her biri kendi sayfasında.").arg(sections.Readable()));
    constexpr int kColumns = 11;
    // The name's column is wide enough for 60 characters on two lines.
    const double columns[kColumns] = {kMargin,       kMargin + 124, kMargin + 160, kMargin + 218,
                                      kMargin + 258, kMargin + 288, kMargin + 318, kMargin + 360,
                                      kMargin + 402, kMargin + 440, kMargin + 466};
    const QString heads[kColumns] = {
        QStringLiteral("Kiriş"),     QStringLiteral("Yer"),  QStringLiteral("Kesit (cm)"),
        QStringLiteral("Md (t·cm)"), QStringLiteral("Ast"),  QStringLiteral("Asb"),
        QStringLiteral("Üst"),       QStringLiteral("Alt"),  QStringLiteral("Etriye"),
        QStringLiteral("M/Mr"),      QStringLiteral("Durum")};
    const auto head = [&] {
        for (int i = 0; i < kColumns; ++i)
            Text(columns[i], heads[i], SheetFont(8, true));
        y_ += 4;
        Rule(0.6);
        y_ += kRowHeight - 2;
    };
    head();
    const QFont font(SheetFont(7.5), &writer_);
    return sections.ForEach(
        [&](const SheetSection &s) {
            if (s.beam)
                return; // its rows are in the table; its page follows them
            if (learn_ && options_.summaryOnly)
                LearnMaterials(*learn_, s);
            if (Stopped())
                return;
            // The row's cells first: its height is that of its tallest cell,
            // each wrapped within its column rather than cut. A cell may span
            // to the start of column `until` (a message).
            struct Cell {
                int column;
                QString text;
                int until;
            };
            std::vector<Cell> cells;
            const auto cell = [&](int column, const QString &text, int until = -1) {
                cells.push_back({column, text, until < 0 ? column + 1 : until});
            };
            QColor background;
            const QString status = StatusText(s, background);
            cell(0, Label(s).Whole());
            const InputValues &in = s.result.inputs;
            if (!s.malformed && s.result.inputsRead) {
                cell(1, Q(LocationText(s.result.location, kSheetLanguage)));
                cell(2, IsFlanged(in) ? QStringLiteral("T %1×%2, %3×%4")
                                            .arg(Val(in.Bw), Val(in.D), Val(in.Bt), Val(in.Dt))
                                      : QStringLiteral("%1×%2").arg(Val(in.Bw), Val(in.D)));
            }
            if (s.malformed) {
                cell(3, QString::fromStdString(s.error), kColumns - 1);
            } else if (s.result.status == SectionStatus::Results) {
                const Detail &d = s.result.detail;
                cell(3, Num(d.Md));
                cell(4, Answer(s.result.Ast));
                cell(5, Answer(s.result.Asb));
                if (d.hasFaces) {
                    cell(6, d.top.hasBars ? BarsText(d.top.bars) : Words(Phrase::NoBarsCell));
                    cell(7, d.bottom.hasBars ? BarsText(d.bottom.bars) : Words(Phrase::NoBarsCell));
                    double largest = 0;
                    if (LargestUtilisation(d, largest))
                        cell(9, Num(largest));
                }
                if (s.result.hasShear) {
                    const ShearDesign &shear = s.result.shear;
                    // The zones' spacing, then the middle's; their lengths are on the page.
                    cell(8, shear.designed
                                ? Q(StirrupSpacingText(shear.stirrup, shear.sConfinement)) +
                                      QStringLiteral(", ") +
                                      Q(StirrupSpacingText(shear.stirrup, shear.sMiddle))
                                : Words(Phrase::NoStirrups));
                }
            } else {
                cell(3, QString::fromStdString(Message(s.result)), kColumns - 1);
            }
            cell(kColumns - 1, status);
            const QFontMetricsF metrics(font, &writer_);
            const double lineHeight = metrics.height();
            std::vector<std::unique_ptr<QTextLayout>> layouts(cells.size());
            double height = lineHeight;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const Cell &c = cells[i];
                const double right =
                    c.until < kColumns ? columns[c.until] - 4 : kPageWidth - kMargin;
                if (metrics.horizontalAdvance(c.text) <= right - columns[c.column])
                    continue; // one line
                layouts[i] = std::make_unique<QTextLayout>(c.text, font, &writer_);
                height = std::max(height, LayOutWithin(*layouts[i], right - columns[c.column],
                                                       kSummaryLines, &writer_));
            }
            const double rowHeight = std::max(kRowHeight, height + 4);
            if (y_ - 10 + rowHeight > kBodyBottom) {
                Room(rowHeight + 100);
                head();
            }
            if (!measuring_) {
                if (background != Qt::transparent) {
                    painter_.setPen(Qt::NoPen);
                    painter_.setBrush(background);
                    painter_.drawRect(
                        QRectF(kMargin - 2, y_ - 10, kContentWidth + 4, rowHeight - 1));
                    painter_.setBrush(Qt::NoBrush);
                }
                painter_.setFont(font);
                painter_.setPen(kInk);
                const double ascent = metrics.ascent();
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    if (layouts[i])
                        layouts[i]->draw(&painter_, QPointF(columns[cells[i].column], y_ - ascent));
                    else
                        painter_.drawText(QPointF(columns[cells[i].column], y_), cells[i].text);
                }
            }
            y_ += rowHeight;
        },
        error);
}

void Sheet::SectionPage(const SheetSection &s) {
    NewPage();
    const SectionResult &r = s.result;
    const QString location = QStringLiteral(" — ") + Q(LocationText(r.location, kSheetLanguage));
    const Name name = Label(s);
    continuation_ = Name{name.given, name.line + location};
    const bool cut = Title(QStringLiteral("Kiriş kesiti donatı hesabı: "), name, location);
    // The row's own columns: which section of the beam, a note.
    if (!s.entered.extras.empty()) {
        QString extras;
        for (const auto &[head, text] : s.entered.extras)
            extras += (extras.isEmpty() ? QString() : QStringLiteral(" · ")) +
                      QString::fromUtf8(head.c_str()) + QStringLiteral(": ") +
                      QString::fromUtf8(text.c_str());
        y_ -= 6;
        Paragraph(kMargin, kContentWidth, extras, SheetFont(9, true));
        y_ += 6;
    }
    // The drawing beside the inputs, on their page: after a long note, a
    // page of its own for both.
    const bool results = r.status == SectionStatus::Results;
    if (r.inputsRead)
        Room(kDrawingHeight + (results ? kCombinationsHeight : 0));
    const double top = y_;
    const int topPage = page_;
    const double left = kDrawingLeft;
    if (r.inputsRead) {
        Drawing(r.inputs, results ? &r.detail : nullptr, results && r.hasShear ? &r.shear : nullptr,
                QRectF(kMargin + left, top - 4, kContentWidth - left, kDrawingHeight));
        Inputs(s, left - 12);
    }
    double right = top + kDrawingHeight;
    if (results) {
        // In the drawing's column, beneath it: the inputs have the left,
        // and beneath them the passes.
        const double inputsEnd = y_;
        y_ = top + kDrawingHeight + 4;
        Combinations(r.detail, kMargin + left, kContentWidth - left);
        right = y_;
        y_ = inputsEnd + 2;
        Passes(r.detail, kMargin, left - 12);
        y_ += 4;
        Room(16);
        const double used = Text(kMargin, QStringLiteral("Program sonucu:"), SheetFont(10, true));
        Text(kMargin + used + 8,
             QStringLiteral("Ast = %1 cm²   Asb = %2 cm²").arg(Answer(r.Ast), Answer(r.Asb)),
             SheetFont(10, true));
        if (options_.siUnits) {
            y_ += 10;
            Text(kMargin + used + 8,
                 QStringLiteral("Ast = %1, Asb = %2")
                     .arg(Si(r.Ast, MethodUnit::Area), Si(r.Asb, MethodUnit::Area)),
                 SheetFont(8), kMuted);
        }
        y_ += 11;
        Layout(r.detail, kMargin, left - 12);
    } else {
        y_ += 8;
        Heading(QStringLiteral("Sonuç"));
        // The program's own message, as the window shows it, and what it
        // means in Turkish.
        Paragraph(kMargin, left - 12, QString::fromStdString(Message(r)), SheetFont(11, true),
                  kFailInk);
        y_ += 2;
        Paragraph(kMargin, left - 12, Q(StatusSentence(r, kSheetLanguage)), SheetFont(9));
    }
    y_ = (page_ == topPage ? std::max(y_, right) : y_) + 6;
    if (results) {
        const Detail &d = r.detail;
        if (d.hasFaces) {
            Faces(d);
            Checks(d);
        } else {
            Heading(QStringLiteral("Kontrol"));
            Paragraph(kMargin, kContentWidth,
                      d.Md < 0 ? QStringLiteral("Hesap momenti Md negatif: bu moment altında "
                                                "çekmede yüz yok; donatı seçimi ve denetim "
                                                "yapılmadı (uyarılara bakın).")
                               : QStringLiteral("Donatı negatif, ya da Bw veya d pozitif değil: "
                                                "yüzlere göre donatı, çubuk seçimi ve denetim "
                                                "yapılamadı."),
                      SheetFont(9, true), kFailInk);
        }
        if (r.hasShear)
            Shear(r.inputs, s.entered, r.shear);
    }
    Warnings(r.warnings);
    if (cut) {
        // Qt's PDF writer has no outline to hold it: the name the title
        // cut is here whole, to be found and checked against the drawings.
        Heading(QStringLiteral("Kirişin tam adı"));
        Paragraph(kMargin, kContentWidth, name.given, SheetFont(8));
    }
}

// Lays the sheet out on `writer`: the summary (when there is one), then a
// page or more per section; on `file`, or only counted when it is null.
// False with `error` when the sections could not be gone over or the PDF
// (for `target`) not finished.
bool LayOut(QPdfWriter &writer, SheetSections &sections, const SheetOptions &options, int pageCount,
            const FileDevice *file, const std::string &target, int &pages, std::string &error,
            SheetContents *contents = nullptr) {
    const bool measuring = file == nullptr;
    Sheet sheet(writer, pageCount, options, file);
    if (!sheet.Ok()) {
        error = "cannot write " + target + ": the PDF could not be started";
        return false;
    }
    const std::size_t count = sections.Count();
    // A summary when there is more than one section, or when no section
    // could be read (it lists the lines that could not), or when it is all
    // that is asked for.
    const bool summary = count > 1 || sections.Readable() == 0 || options.summaryOnly;
    sheet.Cover(options.contents, sections.Readable(), summary);
    if (contents)
        *contents = SheetContents();
    sheet.Learn(contents);
    if (summary && !sheet.Summary(sections, error))
        return false;
    if (!options.summaryOnly) {
        std::size_t done = 0;
        const bool read = sections.ForEach(
            [&](const SheetSection &s) {
                if (s.beam) {
                    if (contents) {
                        if (contents->entries.size() < kCoverEntries)
                            contents->entries.push_back(
                                {BeamTitle(*s.beam).toStdString(), sheet.Pages() + 1});
                        else
                            ++contents->unlisted;
                    }
                    if (!sheet.Stopped())
                        sheet.BeamPage(*s.beam);
                    return;
                }
                if (contents)
                    LearnMaterials(*contents, s);
                if (contents && !s.malformed) {
                    if (contents->entries.size() < kCoverEntries)
                        contents->entries.push_back(
                            {Label(s).Whole().toStdString(), sheet.Pages() + 1});
                    else
                        ++contents->unlisted;
                }
                if (!s.malformed && !sheet.Stopped())
                    sheet.SectionPage(s);
                if (options.progress && (++done % 100 == 0 || done == count))
                    options.progress(done, count, !measuring);
            },
            error);
        if (!read)
            return false;
    }
    pages = sheet.Pages();
    if (!sheet.End()) {
        error = "cannot write " + target + ": the PDF could not be finished";
        return false;
    }
    return true;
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

SectionList::SectionList(std::vector<SheetSection> sections) : sections_(std::move(sections)) {
    readable_ = static_cast<std::size_t>(std::count_if(
        sections_.begin(), sections_.end(), [](const SheetSection &s) { return !s.malformed; }));
}

bool SectionList::ForEach(const std::function<void(const SheetSection &)> &visit, std::string &) {
    for (const SheetSection &s : sections_)
        visit(s);
    return true;
}

bool CountSheetPages(SheetSections &sections, const SheetOptions &options, int &pages,
                     std::string &error, SheetContents *contents) {
    Discard nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter writer(&nowhere);
    SetUpWriter(writer);
    return LayOut(writer, sections, options, 0, nullptr, "the sheet", pages, error, contents);
}

bool WriteCalculationSheet(const std::string &path, SheetSections &sections,
                           const SheetOptions &options, std::string &error) {
    // Every footer says how many pages there are: the sheet is laid out
    // once to count them (unless the caller has), then written.
    int pageCount = options.pageCount;
    SheetOptions counted = options;
    if (pageCount <= 0 && !CountSheetPages(sections, options, pageCount, error, &counted.contents))
        return false;
    AtomicOutput output;
    if (!output.Open(path, error))
        return false;
    FileDevice device(output.File());
    device.open(QIODevice::WriteOnly);
    int pages = 0;
    bool laidOut;
    {
        QPdfWriter writer(&device);
        SetUpWriter(writer);
        laidOut = LayOut(writer, sections, counted, pageCount, &device, path, pages, error);
    }
    // What is relied on: QPainter::end() (the PDF's tail written), every
    // write into the temporary file (FileDevice), then its flush, fsync and
    // close (Commit). Until all of them succeed the target is not touched;
    // the temporary file goes with `output`.
    if (!laidOut)
        return false;
    if (device.Failure() != 0) {
        error = "cannot write " + path + ": " + std::strerror(device.Failure());
        return false;
    }
    if (pages != pageCount) {
        // Every footer would give the wrong total.
        error = "cannot write " + path + ": " + std::to_string(pages) + " pages laid out of " +
                std::to_string(pageCount) + " counted";
        return false;
    }
    return output.Commit(error);
}

bool WriteCalculationSheet(const QString &path, const std::vector<SheetSection> &sections,
                           const SheetOptions &options, QString *error) {
    SectionList list(sections);
    std::string problem;
    if (WriteCalculationSheet(QFile::encodeName(path).toStdString(), list, options, problem))
        return true;
    if (error)
        *error = QString::fromStdString(problem);
    return false;
}

} // namespace kesit
