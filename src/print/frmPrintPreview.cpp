/*
 * Shows preview pages that arrive in batches from a background job, drawn as white sheets one
 * under another in a scrolling strip. The window converts the printable page size from twips to
 * pixels. Each batch of recorded pictures is appended to the strip and repainted, and a mouse
 * press anywhere closes the window.
 */
#include "print/frmPrintPreview.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/BackgroundJob.h"

namespace mirel {

namespace {
constexpr int PageGap = 12;
constexpr int PageMargin = 24;
constexpr int TopTwips = 100;
}  // namespace

// Draws the recorded pages on white sheets, one under another.
class PageStrip : public QWidget {
public:
    PageStrip(QSize page, QWidget* parent) : QWidget(parent), m_page(page) {
        setObjectName(QStringLiteral("picPages"));
        setAccessibleName(QStringLiteral("Print Preview"));
        Resize();
    }

    void add(const QList<QPicture>& pages) {
        m_pages.insert(m_pages.end(), pages.begin(), pages.end());
        Resize();
        update();
    }
    qsizetype count() const { return qsizetype(m_pages.size()); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().dark());
        const int step = SheetHeight() + PageGap;
        // Only sheets that the exposed rectangle touches are painted. With a sheet 1100 high the
        // step is 1112, so a rectangle starting at 2300 begins with sheet 2.
        const int first = std::max(0, event->rect().top() / step);
        for (int i = first; i < int(m_pages.size()) && i * step < event->rect().bottom(); ++i) {
            const QRect sheet(PageGap, PageGap + i * step, SheetWidth(), SheetHeight());
            painter.fillRect(sheet, Qt::white);
            painter.save();
            // Each page is drawn inside a white border of PageMargin on its sheet.
            painter.translate(sheet.topLeft() + QPoint(PageMargin, PageMargin));
            m_pages[size_t(i)].play(&painter);
            painter.restore();
        }
    }

    // Ignoring the press passes it up through the scroll area to the window's own handler.
    void mousePressEvent(QMouseEvent* event) override { event->ignore(); }  // the window closes

private:
    int SheetWidth() const { return m_page.width() + 2 * PageMargin; }
    int SheetHeight() const { return m_page.height() + 2 * PageMargin; }
    void Resize() {
        // An empty strip is still sized for one sheet.
        const int pages = std::max<int>(1, int(m_pages.size()));
        setMinimumSize(SheetWidth() + 2 * PageGap, PageGap + pages * (SheetHeight() + PageGap));
    }

    QSize m_page;
    std::vector<QPicture> m_pages;
};

frmPrintPreview::frmPrintPreview(QSizeF pageTwips, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview - click on form to return to application"));
    setAttribute(Qt::WA_DeleteOnClose);
    // There are 1440 twips to an inch, so at 96 dpi a width of 12240 twips gives 816 pixels.
    const double dpi = QPicture().logicalDpiX();
    const QSize page(qRound(pageTwips.width() * dpi / 1440), qRound(pageTwips.height() * dpi / 1440));
    m_strip = new PageStrip(page, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollPages"));
    m_scroll->setAccessibleName(QStringLiteral("Pages"));
    m_scroll->setWidget(m_strip);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    // As wide as the printer's page, as high as the screen, just below its top.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    // TopTwips / 15 is 6 in integer arithmetic, so the window starts 6 pixels below the top and 40
    // in from the left. Its width is the strip's minimum plus 24, and its height is the full
    // available screen height.
    setGeometry(screen.left() + 40, screen.top() + TopTwips / 15, m_strip->minimumWidth() + 24, screen.height());

    m_job = new BackgroundJob(this);
    // Each batch the job sends is a QVariant holding a QList<QPicture>.
    connect(m_job, &BackgroundJob::batch, this, &frmPrintPreview::AddPages);
}

frmPrintPreview::~frmPrintPreview() = default;

qsizetype frmPrintPreview::pageCount() const {
    return m_strip->count();
}

void frmPrintPreview::AddPages(const QVariant& pages) {
    // Pages are appended, so they show up as the job lays them out.
    m_strip->add(pages.value<QList<QPicture>>());
}

void frmPrintPreview::mousePressEvent(QMouseEvent*) {
    close();
}

}  // namespace mirel
