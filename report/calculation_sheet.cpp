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

// How a row's emphasis inks its text.
QColor InkOf(SheetEmphasis emphasis) {
    switch (emphasis) {
    case SheetEmphasis::Muted:
        return kMuted;
    case SheetEmphasis::Failing:
    case SheetEmphasis::StrongFailing:
        return kFailInk;
    case SheetEmphasis::Plain:
    case SheetEmphasis::Strong:
        break;
    }
    return kInk;
}

bool IsStrong(SheetEmphasis emphasis) {
    return emphasis == SheetEmphasis::Strong || emphasis == SheetEmphasis::StrongFailing;
}

// How a section's title names it, as the painter cuts it to fit.
struct Name {
    QString given;
    QString line;
    QString Whole() const { return given + line; }
};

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
    writer.setTitle(Q(SheetWordsOf().documentTitle));
    writer.setCreator(QStringLiteral("Kesit " KESIT_VERSION));
}

struct DrawingFrame;
struct ElevationFrame;
struct ElevationLabels;

class Sheet {
  public:
    // `file`: where the PDF goes, watched for a failed write. Without one,
    // nothing is drawn: the pages are only counted.
    Sheet(QPdfWriter &writer, int pageCount, const SheetOptions &options, const FileDevice *file)
        : writer_(writer), painter_(&writer), pageCount_(pageCount),
          options_(options), style_{options.numbers, options.siUnits}, day_{options.date.year(),
                                                                            options.date.month(),
                                                                            options.date.day()},
          measuring_(file == nullptr), file_(file) {}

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
        Title({}, continuation_, Q(SheetWordsOf().continued));
    }
    void Footer();
    int FitText(const QRectF &box, const QString &text, double points, bool bold = false,
                const QColor &ink = kInk);
    // A page's title: `before`, the name, `after`, wrapped within
    // kTitleLines; true when the name's own text had to be cut.
    bool Title(const QString &before, const Name &name, const QString &after,
               const QString &subtitle = {});
    // The title a page's content gives, its running head kept for the
    // pages it runs over to.
    bool Title(const SheetTitle &title) {
        continuation_ = Name{Q(title.continuedGiven), Q(title.continuedLine)};
        return Title(Q(title.before), Name{Q(title.given), Q(title.line)}, Q(title.after),
                     Q(title.subtitle));
    }
    // Text at (x, y_) in the painter's font and pen.
    void At(double x, const QString &text) {
        if (!measuring_ && !text.isEmpty())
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
    void Rule(double weight = 0.5);
    // `mostLines` > 0: the text is cut with "…" past that many lines.
    double Paragraph(double x, double width, const QString &text, const QFont &font,
                     const QColor &ink = kInk, int mostLines = 0);
    // How tall Paragraph sets `text` in `width`.
    double Measured(const QString &text, const QFont &font, double width) {
        QTextLayout layout(text, font, &writer_);
        return LayOutLines(layout, width, &writer_);
    }
    // A muted line of SI values under what they belong to.
    void SiLine(const SheetRow &row) {
        // Room beneath for the larger text that follows.
        Paragraph(kMargin, kContentWidth, Q(row.label), SheetFont(7), kMuted);
        y_ += 2;
    }
    // A row's verdict at the foot of a part: its label, the verdict beside.
    void VerdictLine(const SheetRow &row, double gap);
    // A table's heads at `columns`, bold, and the rule beneath.
    template <std::size_t N>
    void Heads(const SheetRow &head, const double (&columns)[N], const QFont &font);

    void Inputs(const SheetPart &part, double width);
    // A value's row with its substitution (the row's formula): the label,
    // " = " and the substitution, then the value ending at `valueRight`
    // and its unit; the substitution goes beneath the label where the line
    // has no room for it.
    void SubstitutedRow(const SheetRow &row, double x, double valueRight, const QFont &font,
                        const QFont &unitFont, double line = kLine);
    void Combinations(const SheetPart &part, double x, double width);
    void PassesAndLayout(const SheetPart &passes, const QString &layout, bool beneathDrawing,
                         double constantsEnd, double answerEnd, double &right);
    void Constants(const SheetPart &part, double x, double width);
    void Passes(const SheetPart &part, double x, double width);
    void Faces(const SheetPart &part);
    void Checks(const SheetPart &part);
    void ShearCombinations(const SheetPart &part);
    void ShearSteps(const SheetPart &part);
    void ShearZones(const SheetPart &part);
    void CheckReport(const SheetPart &part);
    void ShearVerdict(const SheetPart &part);
    void CapacityShear(const SheetPart &part);
    void Warnings(const SheetPart &part);
    // The parts after the section's answer, and a beam's: each check's, the
    // warnings, the full name where the title cut it.
    void Part(const SheetPart &part, bool cut);
    void CoverList(const CoverSheet &cover, const SheetContents &contents, bool summary,
                   double signatureTop);
    void Signatures(const CoverSheet &cover, double signatureTop);
    // A section's row of the summary, after the heads `head` writes again
    // on a new page.
    void SummaryLine(const SummaryRow &row, const std::function<void()> &head);
    void Drawing(const SectionResult &r, const QRectF &box);
    void DrawOutline(const SectionGeometry &g, const DrawingFrame &frame);
    void DrawStirrup(const SectionGeometry &g, const DrawingFrame &frame);
    void MarkTensionFaces(const SectionGeometry &g, const DrawingFrame &frame);
    void DrawDimensions(const SectionGeometry &g, const DrawingFrame &frame);
    void DrawLabels(const SectionGeometry &g, const DrawingFrame &frame);
    void Elevation(const SheetBeam &b, const QRectF &box);
    void DrawBeamBody(const BeamElevation &g, const ElevationFrame &frame);
    void DrawElevationStirrups(const BeamElevation &g, const ElevationFrame &frame);
    void DrawElevationBars(const BeamElevation &g, const ElevationFrame &frame,
                           ElevationLabels &labels);
    void DrawElevationDimensions(const BeamElevation &g, const ElevationFrame &frame,
                                 double highest, double lowest);

    QPdfWriter &writer_;
    QPainter painter_;
    int pageCount_;
    int page_ = 0;
    double y_ = kMargin; // the baseline of the next line
    SheetOptions options_;
    SheetStyle style_;
    SheetDay day_;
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
    const TitleBlockText block = TitleBlockOf(options_.title, day_, page_, pageCount_);
    // Each cell's share of the content's width.
    const std::vector<double> widths[2] = {{0.50, 0.32, 0.18}, {0.34, 0.30, 0.18, 0.18}};
    const double rowHeight = kFrameHeight / 2;
    painter_.setPen(QPen(kInk, 0.6));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(kMargin, kFrameTop, kContentWidth, kFrameHeight));
    painter_.setPen(QPen(kRule, 0.5));
    painter_.drawLine(QPointF(kMargin, kFrameTop + rowHeight),
                      QPointF(kPageWidth - kMargin, kFrameTop + rowHeight));
    for (std::size_t row = 0; row < 2; ++row) {
        double left = kMargin;
        const double top = kFrameTop + static_cast<double>(row) * rowHeight;
        for (std::size_t column = 0; column < block.rows[row].size(); ++column) {
            const double width = kContentWidth * widths[row][column];
            if (column > 0) {
                painter_.setPen(QPen(kRule, 0.5));
                painter_.drawLine(QPointF(left, top), QPointF(left, top + rowHeight));
            }
            FitText(QRectF(left + 4, top + 1, width - 8, rowHeight - 2), Q(block.rows[row][column]),
                    7.5);
            left += width;
        }
    }
    painter_.setPen(kMuted);
    painter_.setFont(SheetFont(7.5));
    painter_.drawText(QRectF(kMargin, kFrameTop + kFrameHeight + 2, kContentWidth, 10),
                      Qt::AlignLeft | Qt::AlignVCenter, Q(block.program));
}

// `text` in `box`, left and centred: on one line at `points` or smaller
// (down to 6 pt), else wrapped in as few lines as fit, down to 5 pt; only
// text too long for that is cut to the lines the box holds, with "…".
// Returns the lines drawn.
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
        double height = LayOutLines(layout, box.width(), &writer_);
        if (height > box.height() && size <= 5 + 1e-9 && layout.lineCount() > 1) {
            // The lines that fit, the last ending in "…".
            const double pitch = layout.lineAt(1).y() - layout.lineAt(0).y();
            const int lines = std::max(1, static_cast<int>((box.height() + 1e-9) / pitch));
            height = LayOutWithin(layout, box.width(), lines, &writer_);
        }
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
                        const QColor &ink, int mostLines) {
    QTextLayout layout(text, font, &writer_);
    const double height = mostLines > 0 ? LayOutWithin(layout, width, mostLines, &writer_)
                                        : LayOutLines(layout, width, &writer_);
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

void Sheet::VerdictLine(const SheetRow &row, double gap) {
    const double used = Text(kMargin, Q(row.label), SheetFont(10, true));
    Text(gap > 0 ? kMargin + gap : kMargin + used + 8, Q(row.value), SheetFont(10, true),
         row.verdict == SheetVerdict::Holds ? kPass : kFailInk);
    y_ += 12;
}

template <std::size_t N>
void Sheet::Heads(const SheetRow &head, const double (&columns)[N], const QFont &font) {
    for (std::size_t i = 0; i < N && i < head.cells.size(); ++i)
        Text(columns[i], Q(head.cells[i]), font);
    y_ += 3;
    Rule();
}

// The inputs as the user gave them (their number, their unit); where a
// unit was converted, the program's value beneath, in its unit.
void Sheet::Inputs(const SheetPart &part, double width) {
    const QFont font = SheetFont(8.5);
    const QFont bold = SheetFont(8.5, true);
    const QFont small = SheetFont(7);
    Heading(Q(part.heading));
    for (std::size_t i = 0; i < part.rows.size(); ++i) {
        const SheetRow &row = part.rows[i];
        switch (row.kind) {
        case SheetRow::Kind::Value: {
            Text(kMargin, Q(row.label), bold);
            Text(kMargin + 48, Q(row.formula), font, kMuted);
            TextRight(kMargin + width - 40, Q(row.value), font);
            Text(kMargin + width - 36, Q(row.unit), font);
            // A strength from a class has its class close beneath.
            const bool ofClass =
                i + 1 < part.rows.size() && part.rows[i + 1].kind == SheetRow::Kind::Class;
            y_ += ofClass ? 9 : kLine;
            break;
        }
        case SheetRow::Kind::Class:
            Text(kMargin + 48, Q(row.label), SheetFont(8, true));
            TextRight(kMargin + width - 40, Q(row.formula), small, kMuted);
            Text(kMargin + width - 36, Q(row.unit), small, kMuted);
            y_ += 9;
            break;
        case SheetRow::Kind::Beneath:
            TextRight(kMargin + width - 40, Q(row.value), small, kMuted);
            Text(kMargin + width - 36, Q(row.unit), small, kMuted);
            y_ += 8;
            break;
        default:
            break;
        }
    }
}

void Sheet::SubstitutedRow(const SheetRow &row, double x, double valueRight, const QFont &font,
                           const QFont &unitFont, double line) {
    const double used = Text(x, Q(row.label), font);
    if (!row.formula.empty()) {
        const QString substitution = "= " + Q(row.formula);
        const QFont small(SheetFont(font.pointSizeF() - 0.5));
        const double room = valueRight -
                            QFontMetricsF(font, &writer_).horizontalAdvance(Q(row.value)) - 6 -
                            (x + used + 4);
        if (QFontMetricsF(small, &writer_).horizontalAdvance(substitution) <= room) {
            Text(x + used + 4, substitution, small);
        } else {
            y_ += line - 2;
            Room(line);
            Text(x + 8, substitution, small);
        }
    }
    TextRight(valueRight, Q(row.value), font);
    Text(valueRight + 4, Q(row.unit), unitFont);
    y_ += line;
}

void Sheet::Combinations(const SheetPart &part, double x, double width) {
    const QFont font = SheetFont(8.5);
    y_ += 4;
    Room(15 + kLine);
    Text(x, Q(part.heading), SheetFont(9.5, true));
    y_ += 11;
    for (const SheetRow &row : part.rows) {
        if (row.kind == SheetRow::Kind::Value) {
            Room(kLine);
            SubstitutedRow(row, x, x + width - 24, SheetFont(8, IsStrong(row.emphasis)),
                           SheetFont(8), 9.5);
        } else if (row.kind == SheetRow::Kind::Note) {
            Paragraph(x, width, Q(row.label), SheetFont(7.5), kMuted);
            y_ += 2;
        }
    }
}

// The method's constants (d, K1, ρb, ρmax), beneath the drawing.
void Sheet::Constants(const SheetPart &part, double x, double width) {
    y_ += 2;
    for (const SheetRow &row : part.rows)
        if (row.kind == SheetRow::Kind::Text)
            Paragraph(x, width, Q(row.label), SheetFont(8.5));
}

// The method's passes, in the inputs' column.
void Sheet::Passes(const SheetPart &part, double x, double width) {
    Heading(Q(part.heading), kRowHeight, x);
    for (const SheetRow &row : part.rows)
        Paragraph(x, width, Q(row.label), SheetFont(8.5));
}

void Sheet::Faces(const SheetPart &part) {
    Heading(Q(part.heading), 30);
    const QFont font = SheetFont(8.5);
    const QFont bold = SheetFont(8.5, true);
    const double columns[] = {kMargin,       kMargin + 32,  kMargin + 88,  kMargin + 142,
                              kMargin + 200, kMargin + 282, kMargin + 334, kMargin + 376};
    for (const SheetRow &row : part.rows) {
        switch (row.kind) {
        case SheetRow::Kind::Head:
            Heads(row, columns, bold);
            y_ += 10;
            break;
        case SheetRow::Kind::Cells:
            Room(13);
            for (std::size_t i = 0; i < row.cells.size() && i < std::size(columns); ++i) {
                const SheetEmphasis emphasis =
                    i < row.cellEmphasis.size() ? row.cellEmphasis[i] : SheetEmphasis::Plain;
                painter_.setFont(IsStrong(emphasis) ? bold : font);
                painter_.setPen(InkOf(emphasis));
                At(columns[i], Q(row.cells[i]));
            }
            y_ += 12;
            break;
        case SheetRow::Kind::Note:
            SiLine(row);
            break;
        default:
            Paragraph(kMargin, kContentWidth, Q(row.label), font);
            break;
        }
    }
}

// The check of the bars chosen, per pass: UYGUN only where every limit of
// that pass holds.
void Sheet::Checks(const SheetPart &part) {
    Heading(Q(part.heading), 30);
    const QFont font = SheetFont(8.5);
    const QFont bold = SheetFont(8.5, true);
    const double columns[] = {kMargin,       kMargin + 44,  kMargin + 86,  kMargin + 138,
                              kMargin + 190, kMargin + 222, kMargin + 262, kMargin + 336,
                              kMargin + 374, kMargin + 410};
    constexpr std::size_t kVerdict = std::size(columns) - 1;
    for (const SheetRow &row : part.rows) {
        switch (row.kind) {
        case SheetRow::Kind::Head:
            Heads(row, columns, bold);
            y_ += 10;
            break;
        case SheetRow::Kind::Cells: {
            Room(13);
            painter_.setFont(font);
            painter_.setPen(kInk);
            for (std::size_t i = 0; i < row.cells.size() && i < kVerdict; ++i)
                At(columns[i], Q(row.cells[i]));
            painter_.setFont(bold);
            painter_.setPen(row.verdict == SheetVerdict::Holds ? kPass : kFailInk);
            const QString verdict = Q(row.value);
            if (columns[kVerdict] + QFontMetricsF(bold, &writer_).horizontalAdvance(verdict) <=
                kPageWidth - kMargin) {
                At(columns[kVerdict], verdict);
            } else {
                // Too long for its column: the verdict there, what fails
                // beneath, ending at the margin.
                At(columns[kVerdict], Q(row.label));
                y_ += 11;
                Room(13);
                TextRight(kPageWidth - kMargin, Q(row.reason), bold, kFailInk);
            }
            y_ += 12;
            break;
        }
        case SheetRow::Kind::Note:
            SiLine(row);
            break;
        default:
            if (row.emphasis == SheetEmphasis::Muted)
                Paragraph(kMargin, kContentWidth, Q(row.label), SheetFont(7.5), kMuted);
            else
                Paragraph(kMargin, kContentWidth, Q(row.label), font);
            break;
        }
    }
}

// The shear combinations in two columns, each with its forces
// substituted: three rows instead of six.
void Sheet::ShearCombinations(const SheetPart &part) {
    int rowInColumn = 0;
    const QFont plain = SheetFont(8);
    const QFont strong = SheetFont(8, true);
    double top = y_, bottom = y_;
    for (const SheetRow &row : part.rows) {
        if (row.kind == SheetRow::Kind::Note) {
            y_ = bottom + 1;
            SiLine(row);
            continue;
        }
        constexpr int kRows = 3;
        const double column = kContentWidth / 2;
        const double left = kMargin + column * (rowInColumn / kRows);
        if (rowInColumn == 0) {
            Room(kRows * kLine);
            top = bottom = y_;
        } else if (rowInColumn % kRows == 0) {
            y_ = top;
        }
        SubstitutedRow(row, left, left + column - 24, IsStrong(row.emphasis) ? strong : plain,
                       plain, 9.5);
        bottom = std::max(bottom, y_);
        ++rowInColumn;
    }
    y_ = std::max(y_, bottom);
}

void Sheet::ShearSteps(const SheetPart &part) {
    // The steps in two columns, each a paragraph.
    std::vector<Flowed> steps;
    for (const SheetRow &row : part.rows)
        steps.push_back(
            {Q(row.label), IsStrong(row.emphasis) ? SheetFont(8.5, true) : SheetFont(8), kInk});
    TwoColumns(steps);
}

// The two zones against their limits.
void Sheet::ShearZones(const SheetPart &part) {
    const QFont small = SheetFont(8);
    Room(30);
    const double columns[] = {kMargin, kMargin + 100, kMargin + 212, kMargin + 438, kMargin + 472};
    y_ += 4;
    for (const SheetRow &row : part.rows) {
        if (row.kind == SheetRow::Kind::Head) {
            Heads(row, columns, SheetFont(8.5, true));
            y_ += 11;
            continue;
        }
        Room(13);
        Text(columns[0], Q(row.cells[0]), small);
        Text(columns[1], Q(row.cells[1]), small);
        const double used = Text(columns[2], Q(row.cells[2]), small);
        // What governs after the limits, or beneath them when the line
        // is too short for both.
        const QString governing = Q(row.formula);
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
        Text(columns[3], Q(row.cells[3]), small);
        Text(columns[4], Q(row.cells[4]), SheetFont(8.5, true));
        y_ += 11 + beneath;
    }
}

// A check without a layout of its own: its quantities as label, value and
// unit, then its verdict.
void Sheet::CheckReport(const SheetPart &part) {
    const QFont font = SheetFont(8.5);
    Heading(Q(part.heading));
    for (const SheetRow &row : part.rows) {
        if (row.kind == SheetRow::Kind::Verdict) {
            y_ += 6;
            Room(14);
            VerdictLine(row, 0);
            continue;
        }
        // In the inputs' column, as they are set out.
        const double width = kDrawingLeft - 12;
        Room(kLine);
        Text(kMargin, Q(row.label), font);
        TextRight(kMargin + width - 40, Q(row.value), font);
        Text(kMargin + width - 36, Q(row.unit), font);
        y_ += kLine;
    }
}

void Sheet::Warnings(const SheetPart &part) {
    const QFont font = SheetFont(8.5);
    if (part.rows.size() == 1 && part.rows[0].kind == SheetRow::Kind::Value) {
        // The heading and that there is nothing under it, on one line.
        Room(18);
        y_ += 4;
        const double used = Text(kMargin, Q(part.rows[0].label), SheetFont(9.5, true));
        Text(kMargin + used + 6, Q(part.rows[0].value), font, kMuted);
        y_ += 12;
        return;
    }
    Heading(Q(part.heading));
    for (const SheetRow &row : part.rows) {
        const QString sentence = Q(row.label);
        painter_.setFont(font);
        Room(painter_
                 .boundingRect(QRectF(0, 0, kContentWidth - 10, 1000), Qt::TextWordWrap, sentence)
                 .height());
        Text(kMargin, Q(row.value), font, kFailInk);
        Paragraph(kMargin + 10, kContentWidth - 10, sentence, font);
        y_ += 3;
    }
}

// What the stirrups leave unverified, and their verdict.
void Sheet::ShearVerdict(const SheetPart &part) {
    for (const SheetRow &row : part.rows) {
        if (row.kind == SheetRow::Kind::Verdict) {
            y_ += 6;
            Room(14);
            VerdictLine(row, 50);
        } else {
            Paragraph(kMargin, kContentWidth, Q(row.label), SheetFont(8.5, true), kFailInk);
        }
    }
}

// A beam's capacity shear worked out, a paragraph a step.
void Sheet::CapacityShear(const SheetPart &part) {
    Heading(Q(part.heading));
    y_ += 2;
    for (const SheetRow &row : part.rows) {
        Paragraph(kMargin, kContentWidth, Q(row.label), SheetFont(8.5, IsStrong(row.emphasis)),
                  InkOf(row.emphasis));
        // Without the capacity shear that one sentence is all.
        if (row.emphasis != SheetEmphasis::StrongFailing)
            y_ += 2;
    }
}

void Sheet::Part(const SheetPart &part, bool cut) {
    using Kind = SheetPart::Kind;
    switch (part.kind) {
    case Kind::Faces:
        Faces(part);
        break;
    case Kind::Checks:
        Checks(part);
        break;
    case Kind::NotChecked:
        Heading(Q(part.heading));
        Paragraph(kMargin, kContentWidth, Q(part.rows[0].label), SheetFont(9, true), kFailInk);
        break;
    case Kind::ShearForces:
        Heading(Q(part.heading), 30);
        Paragraph(kMargin, kContentWidth, Q(part.rows[0].label), SheetFont(8));
        break;
    case Kind::ShearCombinations:
        ShearCombinations(part);
        y_ += 3;
        break;
    case Kind::ShearSteps:
        ShearSteps(part);
        break;
    case Kind::ShearZones:
        ShearZones(part);
        break;
    case Kind::ShearVerdict:
        ShearVerdict(part);
        break;
    case Kind::Check:
        CheckReport(part);
        break;
    case Kind::BeamRefused:
        Paragraph(kMargin, kContentWidth, Q(part.rows[0].label), SheetFont(9, true), kFailInk);
        y_ += 4;
        break;
    case Kind::CapacityShear:
        CapacityShear(part);
        break;
    case Kind::BeamVerdict:
        Room(16);
        y_ += 4;
        VerdictLine(part.rows[0], 0);
        // What fails it, then the rule it follows and how it is built.
        if (!part.rows[0].reason.empty()) {
            Paragraph(kMargin, kContentWidth, Q(part.rows[0].reason), SheetFont(8.5, true),
                      kFailInk);
            y_ += 2;
        }
        for (std::size_t i = 1; i < part.rows.size(); ++i) {
            Paragraph(kMargin, kContentWidth, Q(part.rows[i].label), SheetFont(8.5),
                      InkOf(part.rows[i].emphasis));
            y_ += 2;
        }
        break;
    case Kind::Warnings:
        Warnings(part);
        break;
    case Kind::FullName:
        // Qt's PDF writer has no outline to hold it: the name the title
        // cut is here whole, to be found and checked against the drawings.
        if (cut) {
            Heading(Q(part.heading));
            Paragraph(kMargin, kContentWidth, Q(part.rows[0].label), SheetFont(8));
        }
        break;
    default:
        break;
    }
}

// Where a drawing's centimetres go on the page: its origin and scale.
struct DrawingFrame {
    QPointF origin;
    double scale = 1;
    QPointF Map(const Point &p) const {
        return QPointF(origin.x() + p.x * scale, origin.y() + p.y * scale);
    }
};

void Sheet::Drawing(const SectionResult &r, const QRectF &box) {
    if (measuring_)
        return; // a box of its own size: it moves no text
    const bool results = r.status == SectionStatus::Results;
    const SheetWords &words = SheetWordsOf();
    const SectionGeometry g =
        MakeSectionGeometry(r.inputs, results ? &r.detail : nullptr, Language::Turkish,
                            results && r.hasShear ? &r.shear : nullptr, options_.numbers);
    painter_.setPen(QPen(kRule, 0.5));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(box);
    painter_.setFont(SheetFont(8, true));
    painter_.setPen(kInk);
    // At the box's foot: the labels above the section may be wide.
    painter_.drawText(QPointF(box.left() + 6, box.bottom() - 6), Q(words.sectionCaption));
    if (!g.drawable) {
        painter_.setFont(SheetFont(8.5));
        painter_.setPen(kMuted);
        painter_.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, Q(words.cannotDraw));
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
    DrawingFrame frame;
    frame.scale = std::min(kPointsPerCm / ratio, fit * kPointsPerCm);
    frame.origin = QPointF(area.center().x() - g.width * frame.scale / 2,
                           area.center().y() - g.height * frame.scale / 2);
    DrawOutline(g, frame);
    if (g.hasStirrup)
        DrawStirrup(g, frame);
    // The scale, and what the drawing assumes, at the foot.
    painter_.setFont(SheetFont(7.5));
    painter_.setPen(kMuted);
    painter_.drawText(QRectF(box.left() + 40, box.bottom() - 13, box.width() - 46, 10),
                      Qt::AlignRight | Qt::AlignVCenter, Q(DrawingScaleText(ratio, style_)));
    if (stirrups) {
        painter_.setFont(SheetFont(8, true));
        painter_.setPen(kInk);
        painter_.drawText(QRectF(box.left() + 6, box.bottom() - 27, box.width() - 12, 12),
                          Qt::AlignRight | Qt::AlignVCenter, Q(StirrupsCaptionText(g.stirrupText)));
    }
    if (g.hasTensionFace)
        MarkTensionFaces(g, frame);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(kInk);
    for (const BarCircle &bar : g.bars) {
        const double radius = std::max(bar.diameter * frame.scale / 2, 0.8);
        painter_.drawEllipse(frame.Map(bar.centre), radius, radius);
    }
    DrawDimensions(g, frame);
    DrawLabels(g, frame);
}

// The concrete, and a flange cut short: a break line (a zigzag) across it
// at each end.
void Sheet::DrawOutline(const SectionGeometry &g, const DrawingFrame &frame) {
    QPolygonF outline;
    for (const Point &p : g.outline)
        outline << frame.Map(p);
    painter_.setPen(QPen(kInk, 1));
    painter_.setBrush(kConcrete);
    painter_.drawPolygon(outline);
    for (const BreakLine &b : g.breaks) {
        const QPointF top = frame.Map({b.x, b.top}), bottom = frame.Map({b.x, b.bottom});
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
}

// The stirrup as the band between its outer and inner edges, and its inner
// legs.
void Sheet::DrawStirrup(const SectionGeometry &g, const DrawingFrame &frame) {
    const auto rect = [&](const Box &b) {
        return QRectF(frame.Map({b.left, b.top}), frame.Map({b.right, b.bottom}));
    };
    QPainterPath band;
    band.addRect(rect(g.stirrupOuter));
    band.addRect(rect(g.stirrupInner));
    for (double x : g.innerLegs)
        band.addRect(rect(
            {x - g.legWidth / 2, g.stirrupInner.top, x + g.legWidth / 2, g.stirrupInner.bottom}));
    painter_.setPen(QPen(kMuted, 0.3));
    painter_.setBrush(kMuted);
    painter_.drawPath(band);
}

// The faces in tension marked along them: the positive moment's solid, the
// reversal's dashed.
void Sheet::MarkTensionFaces(const SectionGeometry &g, const DrawingFrame &frame) {
    const auto markFace = [&](bool bottom, Qt::PenStyle style) {
        const double left = bottom ? g.webLeft : 0;
        const double right = bottom ? g.webRight : g.width;
        QPen pen(kTension, 2.5);
        pen.setStyle(style);
        painter_.setPen(pen);
        painter_.drawLine(frame.Map({left, bottom ? g.height : 0}),
                          frame.Map({right, bottom ? g.height : 0}));
    };
    const bool bottom = g.tensionFace == FaceSide::Bottom;
    markFace(bottom, Qt::SolidLine);
    if (g.reversalTension)
        markFace(!bottom, Qt::DashLine);
}

// Each dimension: its line off the outline, its ticks and its text.
void Sheet::DrawDimensions(const SectionGeometry &g, const DrawingFrame &frame) {
    painter_.setFont(SheetFont(7.5));
    for (const Dimension &dim : g.dimensions) {
        QPointF a = frame.Map(dim.from), b = frame.Map(dim.to);
        const double offset = dim.offset * frame.scale;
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
}

// The bars' labels beyond the dimension lines along the faces (Bw below, Bt
// above); the face in tension's with its mark in the tension colour.
void Sheet::DrawLabels(const SectionGeometry &g, const DrawingFrame &frame) {
    const QFont labelFont = SheetFont(9, true);
    painter_.setFont(labelFont);
    for (const DrawingLabel &label : g.labels) {
        const QPointF at = frame.Map(label.at);
        painter_.setPen(label.warning ? kFailInk : kInk);
        const double gap = DimensionGap(6 * frame.scale);
        const double y = label.place == LabelPlace::Below ? at.y() + gap + 22 : at.y() - gap - 20;
        const QString text = QString::fromStdString(label.text);
        if (label.mark.empty()) {
            painter_.drawText(QRectF(at.x() - 70, y - 6, 140, 12), Qt::AlignCenter, text);
            continue;
        }
        const QString mark = QStringLiteral(" · ") + QString::fromStdString(label.mark);
        const QFontMetricsF metrics(labelFont, &writer_);
        const double width = metrics.horizontalAdvance(text) + metrics.horizontalAdvance(mark);
        const double left = at.x() - width / 2;
        painter_.drawText(QPointF(left, y + 4), text);
        painter_.setPen(kTension);
        painter_.drawText(QPointF(left + metrics.horizontalAdvance(text), y + 4), mark);
    }
}

void Sheet::BeamPage(const SheetBeam &b) {
    NewPage();
    const BeamSheet sheet = BeamSheetOf(b, style_);
    const bool cut = Title(sheet.title);
    for (const SheetPart &part : sheet.parts) {
        if (part.kind == SheetPart::Kind::Elevation) {
            Heading(Q(part.heading), kElevationHeight);
            Elevation(b, QRectF(kMargin, y_ - 8, kContentWidth, kElevationHeight));
            y_ += kElevationHeight;
            continue;
        }
        Part(part, cut);
    }
}
// The elevation to a stated scale: the geometry comes whole from
// present/beam_elevation.h, mapped here to the page.
// Where an elevation's centimetres go on the page.
struct ElevationFrame {
    QPointF origin;
    double scale = 1;
    QPointF Map(double x, double y) const {
        return QPointF(origin.x() + x * scale, origin.y() + y * scale);
    }
};

// An elevation's labels, never over one another: one that would meet a
// label already placed moves a line further from the beam; all within the
// box.
struct ElevationLabels {
    QRectF box;
    std::vector<QRectF> above, below;
    QRectF Place(std::vector<QRectF> &placed, QRectF r, double step) const {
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
    }
};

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
                          Language::Turkish, options_.numbers);
    if (!g.drawable) {
        painter_.setFont(SheetFont(8.5));
        painter_.setPen(kMuted);
        painter_.drawText(box, Qt::AlignCenter | Qt::TextWordWrap,
                          Q(SheetWordsOf().cannotDrawBeam));
        return;
    }
    ElevationFrame frame;
    frame.scale = kPointsPerCm / g.ratio;
    frame.origin = QPointF(area.center().x() - (g.left + g.right) / 2 * frame.scale,
                           area.center().y() - (g.top + g.bottom) / 2 * frame.scale);
    DrawBeamBody(g, frame);
    DrawElevationStirrups(g, frame);
    ElevationLabels labels{box, {}, {}};
    DrawElevationBars(g, frame, labels);
    // The zones' stirrups beneath, then the dimensions.
    const QFont small = SheetFont(7.5);
    const QFontMetricsF smallMetrics(small, &writer_);
    painter_.setFont(small);
    painter_.setPen(kInk);
    const double beamTop = frame.Map(0, 0).y(), beamBottom = frame.Map(0, g.depth).y();
    for (const StirrupZone &z : g.zones) {
        const QString text = QString::fromStdString(z.label);
        const double width = smallMetrics.horizontalAdvance(text) + 2;
        const double centre = frame.Map((z.from + z.to) / 2, 0).x();
        painter_.drawText(
            labels.Place(labels.below, QRectF(centre - width / 2, beamBottom + 13, width, 10), 10),
            Qt::AlignCenter, text);
    }
    double highest = beamTop - 4, lowest = beamBottom + 4;
    for (const QRectF &r : labels.above)
        highest = std::min(highest, r.top());
    for (const QRectF &r : labels.below)
        lowest = std::max(lowest, r.bottom());
    DrawElevationDimensions(g, frame, highest, lowest);
    painter_.setFont(SheetFont(7.5));
    painter_.setPen(kMuted);
    painter_.drawText(QRectF(box.left() + 6, box.bottom() - 12, box.width() - 12, 10),
                      Qt::AlignRight | Qt::AlignVCenter, Q(ElevationScaleText(g.ratio, style_)));
}

// The columns, hatched, and the beam between their faces; the confinement
// zones tinted.
void Sheet::DrawBeamBody(const BeamElevation &g, const ElevationFrame &frame) {
    painter_.setPen(QPen(kInk, 0.8));
    for (const auto &stub : {g.stubLeft, g.stubRight}) {
        const QRectF r(frame.Map(stub[0], g.top), frame.Map(stub[1], g.bottom));
        painter_.setBrush(kConcrete);
        painter_.drawRect(r);
        painter_.setBrush(QBrush(kRule, Qt::BDiagPattern));
        painter_.drawRect(r);
    }
    painter_.setBrush(kConcrete);
    painter_.drawRect(QRectF(frame.Map(0, 0), frame.Map(g.ln, g.depth)));
    const QColor zoneTint(255, 236, 200);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(zoneTint);
    for (const StirrupZone &z : g.zones)
        if (z.kind != ZoneKind::Middle)
            painter_.drawRect(QRectF(frame.Map(z.from, 0), frame.Map(z.to, g.depth)));
    painter_.setBrush(Qt::NoBrush);
    painter_.setPen(QPen(kInk, 0.8));
    painter_.drawRect(QRectF(frame.Map(0, 0), frame.Map(g.ln, g.depth)));
}

// The stirrups, between the top and bottom bars' lines.
void Sheet::DrawElevationStirrups(const BeamElevation &g, const ElevationFrame &frame) {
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
            painter_.drawLine(frame.Map(x, barTop - 1), frame.Map(x, barBottom + 1));
}

// The bars, hooked down (top) or up (bottom) into the columns, each with
// its label: above the beam for the top bars (the continuous ones in the
// middle, each support's over its region), beneath for the bottom.
void Sheet::DrawElevationBars(const BeamElevation &g, const ElevationFrame &frame,
                              ElevationLabels &labels) {
    const QFont labelFont = SheetFont(7.5, true);
    const QFontMetricsF metrics(labelFont, &writer_);
    const QColor supportInk(0, 70, 160);
    const double hook = std::min(g.depth * 0.3, 20.0);
    const double beamTop = frame.Map(0, 0).y(), beamBottom = frame.Map(0, g.depth).y();
    for (const ElevationBar &bar : g.bars) {
        const bool top = bar.role != BarRole::Bottom;
        const bool support =
            bar.role == BarRole::TopSupportLeft || bar.role == BarRole::TopSupportRight;
        const QColor ink = support ? supportInk : kInk;
        painter_.setPen(QPen(ink, 1.3));
        const double bend = top ? hook : -hook;
        QPolygonF line;
        if (bar.role != BarRole::TopSupportRight)
            line << frame.Map(bar.from, bar.y + bend);
        line << frame.Map(bar.from, bar.y) << frame.Map(bar.to, bar.y);
        if (bar.role != BarRole::TopSupportLeft)
            line << frame.Map(bar.to, bar.y + bend);
        painter_.drawPolyline(line);
        const QString text = Q(ElevationBarText(bar));
        const double x = bar.role == BarRole::TopSupportLeft    ? std::max(0.0, bar.to / 2)
                         : bar.role == BarRole::TopSupportRight ? (bar.from + g.ln) / 2
                                                                : g.ln / 2;
        const double width = metrics.horizontalAdvance(text) + 2;
        const double centre = frame.Map(x, 0).x();
        const QRectF r =
            top ? labels.Place(labels.above, QRectF(centre - width / 2, beamTop - 13, width, 10),
                               -11)
                : labels.Place(labels.below, QRectF(centre - width / 2, beamBottom + 2, width, 10),
                               10);
        painter_.setFont(labelFont);
        painter_.setPen(ink);
        painter_.drawText(r, Qt::AlignCenter, text);
    }
}

// The lengths in rows above and beneath, clear of the labels.
void Sheet::DrawElevationDimensions(const BeamElevation &g, const ElevationFrame &frame,
                                    double highest, double lowest) {
    for (const ElevationDimension &d : g.dimensions) {
        const double level = d.above ? highest - 6 - 14 * d.row : lowest + 6 + 14 * d.row;
        const QPointF a(frame.Map(d.from, 0).x(), level), b(frame.Map(d.to, 0).x(), level);
        painter_.setPen(QPen(kMuted, 0.5));
        painter_.drawLine(a, b);
        painter_.drawLine(a - QPointF(0, 3), a + QPointF(0, 3));
        painter_.drawLine(b - QPointF(0, 3), b + QPointF(0, 3));
        painter_.setPen(kMuted);
        const QPointF middle = (a + b) / 2;
        painter_.drawText(QRectF(middle.x() - 60, d.above ? level - 11 : level + 1, 120, 10),
                          Qt::AlignCenter, QString::fromStdString(d.text));
    }
}

// The first page: what the sheet is of, on what basis it was worked out,
// where each section is, and who signs it.
void Sheet::Cover(const SheetContents &contents, std::size_t sections, bool summary) {
    NewPage();
    if (measuring_)
        return; // one page, whatever it holds
    const CoverSheet cover = CoverSheetOf(contents, sections, options_.title, options_.detailing,
                                          options_.momentSigns, day_, style_);
    y_ += 14;
    Text(kMargin, Q(cover.title), SheetFont(17, true));
    y_ += 16;
    Text(kMargin, Q(cover.subtitle), SheetFont(9.5), kMuted);
    y_ += 10;
    Rule(0.8);
    y_ += 16;
    const QFont label = SheetFont(9, true);
    const QFont font = SheetFont(9);
    // A label and its text, wrapped beside it.
    // The cover is one page: a text of more than kCoverItemLines (a title
    // field of a thousand characters) is cut there with "…".
    constexpr int kCoverItemLines = 4;
    const auto item = [&](const SheetRow &row) {
        constexpr double kIndent = 110;
        Text(kMargin, Q(row.label), label);
        Paragraph(kMargin + kIndent, kContentWidth - kIndent, Q(row.value), font, kInk,
                  kCoverItemLines);
        y_ += 2;
    };
    for (const SheetRow &row : cover.project)
        item(row);
    Heading(Q(cover.basisHeading));
    for (const SheetRow &row : cover.basis)
        item(row);

    Heading(Q(cover.listHeading));
    // Above the signatures, at the foot of the page.
    const double signatureTop = kBodyBottom - 96;
    CoverList(cover, contents, summary, signatureTop);
    Signatures(cover, signatureTop);
}

// The sections by page, in columns; the summary lists them all.
void Sheet::CoverList(const CoverSheet &cover, const SheetContents &contents, bool summary,
                      double signatureTop) {
    const QFont small = SheetFont(8);
    constexpr int kListColumns = 2;
    const double columnWidth = kContentWidth / kListColumns;
    const double listTop = y_;
    const int perColumn = std::max(1, static_cast<int>((signatureTop - 16 - listTop) / 11));
    std::size_t shown = 0;
    if (summary) {
        // The summary is the page after the cover.
        Text(kMargin, Q(cover.summaryEntry), small);
        TextRight(kMargin + columnWidth - 12, QString::number(2), small);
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
    if (rest > 0)
        Text(kMargin, Q(MoreSectionsText(rest)), small, kMuted);
}

// Who made and who checked the calculation: name, registration and a line
// to sign on, each in a box.
void Sheet::Signatures(const CoverSheet &cover, double signatureTop) {
    const QFont font = SheetFont(9);
    const double boxWidth = (kContentWidth - 20) / 2;
    for (int i = 0; i < 2; ++i) {
        const CoverSheet::Signer &signer = cover.signers[static_cast<std::size_t>(i)];
        const double left = kMargin + i * (boxWidth + 20);
        painter_.setPen(QPen(kInk, 0.6));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(QRectF(left, signatureTop, boxWidth, 92));
        y_ = signatureTop + 14;
        Text(left + 8, Q(signer.role), SheetFont(9.5, true));
        y_ += 16;
        Text(left + 8, Q(cover.nameLabel), font, kMuted);
        FitText(QRectF(left + 80, y_ - 10, boxWidth - 88, 14), Q(signer.name), 9);
        y_ += 16;
        Text(left + 8, Q(cover.registrationLabel), font, kMuted);
        FitText(QRectF(left + 80, y_ - 10, boxWidth - 88, 14), Q(signer.registration), 9);
        y_ += 26;
        Text(left + 8, Q(cover.signatureLabel), font, kMuted);
        painter_.setPen(QPen(kInk, 0.5));
        painter_.drawLine(QPointF(left + 80, y_ + 1), QPointF(left + boxWidth - 10, y_ + 1));
    }
}

// The summary's columns: the name's is wide enough for 60 characters on
// two lines.
constexpr int kSummaryColumns = 11;
constexpr double kSummaryColumn[kSummaryColumns] = {
    kMargin,       kMargin + 124, kMargin + 160, kMargin + 218, kMargin + 258, kMargin + 288,
    kMargin + 318, kMargin + 360, kMargin + 402, kMargin + 440, kMargin + 466};

bool Sheet::Summary(SheetSections &sections, std::string &error) {
    NewPage();
    const SummarySheet summary = SummarySheetOf(sections.Readable());
    Title(summary.title);
    const std::function<void()> head = [&] {
        for (std::size_t i = 0; i < summary.heads.size() && i < kSummaryColumns; ++i)
            Text(kSummaryColumn[i], Q(summary.heads[i]), SheetFont(8, true));
        y_ += 4;
        Rule(0.6);
        y_ += kRowHeight - 2;
    };
    head();
    return sections.ForEach(
        [&](const SheetSection &s) {
            if (s.beam) {
                // After its rows: its verdict and Ve; its page follows them.
                if (!Stopped())
                    SummaryLine(BeamSummaryRowOf(*s.beam, style_), head);
                return;
            }
            if (learn_ && options_.summaryOnly)
                LearnMaterials(*learn_, s);
            if (Stopped())
                return;
            SummaryLine(SummaryRowOf(s, style_), head);
        },
        error);
}

// The row's cells first: its height is that of its tallest cell, each
// wrapped within its column rather than cut. A cell may span to the start
// of the last column (a message).
void Sheet::SummaryLine(const SummaryRow &row, const std::function<void()> &head) {
    constexpr int kColumns = kSummaryColumns;
    const auto &columns = kSummaryColumn;
    const QFont font(SheetFont(7.5), &writer_);
    struct Cell {
        int column;
        QString text;
        int until;
    };
    std::vector<Cell> cells;
    for (int c = 0; c < kColumns && c < static_cast<int>(row.cells.size()); ++c)
        if (!row.cells[static_cast<std::size_t>(c)].empty())
            cells.push_back({c, Q(row.cells[static_cast<std::size_t>(c)]),
                             c == row.spanning ? kColumns - 1 : c + 1});
    const QColor background = row.standing == SummaryRow::Standing::Fails    ? kFail
                              : row.standing == SummaryRow::Standing::Warned ? kWarn
                                                                             : QColor();
    const QFontMetricsF metrics(font, &writer_);
    std::vector<std::unique_ptr<QTextLayout>> layouts(cells.size());
    double height = metrics.height();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell &c = cells[i];
        const double right = c.until < kColumns ? columns[c.until] - 4 : kPageWidth - kMargin;
        if (metrics.horizontalAdvance(c.text) <= right - columns[c.column])
            continue; // one line
        layouts[i] = std::make_unique<QTextLayout>(c.text, font, &writer_);
        height = std::max(
            height, LayOutWithin(*layouts[i], right - columns[c.column], kSummaryLines, &writer_));
    }
    const double rowHeight = std::max(kRowHeight, height + 4);
    if (y_ - 10 + rowHeight > kBodyBottom) {
        Room(rowHeight + 100);
        head();
    }
    if (!measuring_) {
        if (background.isValid()) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(background);
            painter_.drawRect(QRectF(kMargin - 2, y_ - 10, kContentWidth + 4, rowHeight - 1));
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
}

void Sheet::SectionPage(const SheetSection &s) {
    NewPage();
    const SectionResult &r = s.result;
    const SectionSheet sheet = SectionSheetOf(s, style_);
    const bool cut = Title(sheet.title);
    using Kind = SheetPart::Kind;
    // The row's own columns: which section of the beam, a note.
    if (const SheetPart *extras = sheet.Find(Kind::Extras)) {
        y_ -= 6;
        Paragraph(kMargin, kContentWidth, Q(extras->rows[0].label), SheetFont(9, true));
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
    if (const SheetPart *inputs = sheet.Find(Kind::Inputs)) {
        Drawing(r, QRectF(kMargin + left, top - 4, kContentWidth - left, kDrawingHeight));
        Inputs(*inputs, left - 12);
    }
    double right = top + kDrawingHeight;
    if (results) {
        // In the drawing's column, beneath it: the inputs have the left,
        // and beneath them the passes.
        // Beneath the drawing the method's constants; beneath the inputs,
        // in their wider column, the combinations with their moments
        // substituted and the answer; then the passes and what the bars'
        // places rest on under whichever column leaves the shorter block.
        const double inputsEnd = y_;
        const SheetPart &combinations = *sheet.Find(Kind::Combinations);
        y_ = top + kDrawingHeight + 4;
        Constants(combinations, kMargin + left, kContentWidth - left);
        const double constantsEnd = y_;
        y_ = inputsEnd + 2;
        Combinations(combinations, kMargin, left - 12);
        y_ += 4;
        Room(16);
        const SheetPart &answer = *sheet.Find(Kind::Answer);
        const double used = Text(kMargin, Q(answer.rows[0].label), SheetFont(10, true));
        Text(kMargin + used + 8, Q(answer.rows[0].value), SheetFont(10, true));
        if (answer.rows.size() > 1) {
            y_ += 10;
            Text(kMargin + used + 8, Q(answer.rows[1].label), SheetFont(8), kMuted);
        }
        y_ += 11;
        const double answerEnd = y_;
        const SheetPart &passes = *sheet.Find(Kind::Passes);
        const QString layout = Q(sheet.Find(Kind::Layout)->rows[0].label);
        const auto passesHeight = [&](double width) {
            double h = 14 + 2;
            for (const SheetRow &row : passes.rows)
                h += Measured(Q(row.label), SheetFont(8.5), width);
            return h;
        };
        const double rightWidth = kContentWidth - left;
        const double layoutHeight = 2 + Measured(layout, SheetFont(8), rightWidth);
        const bool beneathDrawing =
            page_ == topPage &&
            std::max(answerEnd, constantsEnd + passesHeight(rightWidth) + layoutHeight) <=
                std::max(answerEnd + passesHeight(left - 12), constantsEnd + layoutHeight);
        if (page_ != topPage) {
            // The inputs ran over to another page (a long note): the rest
            // follows them there, in their column.
            y_ += 2;
            Passes(passes, kMargin, left - 12);
            y_ += 2;
            Paragraph(kMargin, left - 12, layout, SheetFont(8));
            right = y_;
        } else {
            PassesAndLayout(passes, layout, beneathDrawing, constantsEnd, answerEnd, right);
        }
    } else {
        const SheetPart &outcome = *sheet.Find(Kind::Outcome);
        y_ += 8;
        Heading(Q(outcome.heading));
        Paragraph(kMargin, left - 12, Q(outcome.rows[0].label), SheetFont(11, true), kFailInk);
        y_ += 2;
        Paragraph(kMargin, left - 12, Q(outcome.rows[1].label), SheetFont(9));
    }
    y_ = (page_ == topPage ? std::max(y_, right) : y_) + 6;
    for (const SheetPart &part : sheet.parts)
        Part(part, cut);
}

// The passes and what the bars' places rest on, after the top of a
// section's page: the right column first (beneath the drawing, from
// `constantsEnd`), so that a left one running over to the next page leaves
// it behind; the passes beneath the drawing or beneath the answer
// (`answerEnd`).
void Sheet::PassesAndLayout(const SheetPart &passes, const QString &layout, bool beneathDrawing,
                            double constantsEnd, double answerEnd, double &right) {
    const double left = kDrawingLeft;
    const double rightWidth = kContentWidth - left;
    y_ = constantsEnd + 2;
    if (beneathDrawing) {
        Passes(passes, kMargin + left, rightWidth);
        y_ += 2;
    }
    Paragraph(kMargin + left, rightWidth, layout, SheetFont(8));
    right = y_;
    y_ = answerEnd;
    if (!beneathDrawing) {
        y_ += 2;
        Passes(passes, kMargin, left - 12);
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
                            contents->entries.push_back({BeamPageName(*s.beam), sheet.Pages() + 1});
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
                        contents->entries.push_back({SectionPageName(s), sheet.Pages() + 1});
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
