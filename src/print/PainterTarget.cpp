/*
 * Draws the print layout's lines with QPainter on one of two page surfaces: a paged device
 * (printer or PDF writer) painted directly, or a series of QPictures, each handed to a callback
 * when its page ends. PainterTarget collects a line's spans in twips. At endLine it converts them
 * to device units through the painter's DPI, moving to the next column or page when the line would
 * pass the bottom. The surface's begin must succeed first. nextPage swaps pages and finish ends
 * the last one, after which the target drops its painter so later calls draw nothing.
 */
#include "print/PainterTarget.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>

#include <cmath>

namespace mirel {

PageSurface::~PageSurface() = default;

namespace {
// 360 twips is a quarter inch between side-by-side columns; tab stops fall every 720 twips.
constexpr double ColumnGapTwips = 360;
constexpr double TabStopTwips = 720;
}  // namespace

// --- a printer or PDF writer -----------------------------------------------------------

QPainter* PagedDeviceSurface::begin() {
    return m_painter.begin(&m_device) ? &m_painter : nullptr;
}

QPainter* PagedDeviceSurface::nextPage() {
    // newPage runs first and the painter's state decides the result, so a device that cannot start
    // a page yields null and the target marks itself broken.
    return m_device.newPage() && m_painter.isActive() ? &m_painter : nullptr;
}

bool PagedDeviceSurface::finish() {
    // An inactive painter, as when begin never succeeded, is not ended and counts as failure.
    return m_painter.isActive() && m_painter.end();
}

QSizeF PagedDeviceSurface::pageSize() const {
    return QSizeF(m_device.width(), m_device.height());
}

// --- pictures for the preview --------------------------------------------------------------

PicturePageSurface::PicturePageSurface(QSizeF pageTwips, PageDone pageDone)
    : m_pageTwips(pageTwips), m_pageDone(std::move(pageDone)) {}

QPainter* PicturePageSurface::begin() {
    // Reset so each page records only its own drawing.
    m_picture = QPicture();
    return m_painter.begin(&m_picture) ? &m_painter : nullptr;
}

QPainter* PicturePageSurface::nextPage() {
    // finish hands the full page on before begin records the next; with no active page, no new one
    // starts.
    if (!finish())
        return nullptr;
    return begin();
}

bool PicturePageSurface::finish() {
    if (!m_painter.isActive())
        return false;
    m_painter.end();
    // The callback runs inside finish, on the thread doing the layout, as soon as the page ends.
    m_pageDone(m_picture);
    return true;
}

QSizeF PicturePageSurface::pageSize() const {
    const double dpiX = m_picture.logicalDpiX();
    const double dpiY = m_picture.logicalDpiY();
    // Twips to the picture's units: 11520 twips wide at a logical DPI of 96 gives 11520 × 96 /
    // 1440 = 768.
    return QSizeF(m_pageTwips.width() * dpiX / 1440.0, m_pageTwips.height() * dpiY / 1440.0);
}

// --- the target ------------------------------------------------------------------------------

PainterTarget::PainterTarget(PageSurface& surface, const PageOptions& options)
    : m_surface(surface), m_options(options) {
    // At least one column, so ColumnWidth never divides by zero and NextColumn always has a column
    // 0 to return to.
    m_options.columns = std::max(1, m_options.columns);
    m_painter = m_surface.begin();
    // A surface that cannot begin leaves the target broken from the start with page count 0; every
    // drawing method then returns early.
    m_broken = m_painter == nullptr;
    if (m_painter)
        m_page = 1;
}

double PainterTarget::Dpi() const {
    // Without a painter, 1440 makes ToDevice and ToTwips leave values unchanged.
    return m_painter ? m_painter->device()->logicalDpiX() : 1440.0;
}

double PainterTarget::ColumnWidth() const {
    // Example: two columns at 1200 DPI on a page 9600 wide; the gap is 300, so each column is
    // (9600 − 300) / 2 = 4650.
    const double gaps = ToDevice(ColumnGapTwips) * (m_options.columns - 1);
    return (m_surface.pageSize().width() - gaps) / m_options.columns;
}

double PainterTarget::Bottom() const {
    double bottom = m_surface.pageSize().height();
    // Two line spacings of the 8-point number font stay free at the foot; the page number sits in
    // the lower one.
    if (m_options.pageNumbers && m_painter)
        bottom -= 2 * QFontMetricsF(QFont(LineNumberFont, 8), m_painter->device()).lineSpacing();
    return bottom;
}

qint64 PainterTarget::width() const {
    return ToTwips(ColumnWidth());
}

void PainterTarget::print(const QString& text) {
    if (!m_painter)
        return;
    const QFontMetricsF metrics(m_font, m_painter->device());
    // Tabs stop every half inch, measured from the column's edge.
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            m_x = qint64((std::floor(m_x / TabStopTwips) + 1) * TabStopTwips);
        // Empty parts only move the position, so consecutive tabs still advance.
        if (parts[i].isEmpty())
            continue;
        m_line.push_back({m_font, m_x, parts[i]});
        m_x += ToTwips(metrics.horizontalAdvance(parts[i]));
    }
}

void PainterTarget::endLine() {
    if (!m_painter)
        return;
    // Starting from the current font gives an empty line that font's height, so blank lines take
    // space.
    double ascent = QFontMetricsF(m_font, m_painter->device()).ascent();
    double height = QFontMetricsF(m_font, m_painter->device()).lineSpacing();
    for (const Span& span : m_line) {
        const QFontMetricsF metrics(span.font, m_painter->device());
        ascent = std::max(ascent, metrics.ascent());
        height = std::max(height, metrics.lineSpacing());
    }
    // The m_y > 0 test stops a line taller than the page from breaking endlessly; on a fresh
    // column it is drawn anyway and clipped.
    if (m_y > 0 && m_y + height > Bottom())
        NextColumn();
    // NextColumn leaves the painter null when the device refuses a page; the line is then dropped,
    // but the position still advances.
    if (m_painter) {
        const double left = m_column * (ColumnWidth() + ToDevice(ColumnGapTwips));
        m_painter->save();
        // Clipping to the column keeps long spans from spilling into the next column.
        m_painter->setClipRect(QRectF(left, 0, ColumnWidth(), m_surface.pageSize().height()));
        for (const Span& span : m_line) {
            m_painter->setFont(span.font);
            // All spans share the line's largest ascent as baseline, so mixed sizes line up.
            m_painter->drawText(QPointF(left + ToDevice(span.x), m_y + ascent), span.text);
        }
        m_painter->restore();
    }
    m_line.clear();
    m_y += height;
    m_x = 0;
}

void PainterTarget::NextColumn() {
    m_y = 0;
    if (++m_column < m_options.columns)
        return;
    m_column = 0;
    // The number goes on the page being left, before the surface moves on.
    DrawPageNumber();
    m_painter = m_surface.nextPage();
    m_broken = m_painter == nullptr;
    if (m_painter)
        ++m_page;
}

void PainterTarget::DrawPageNumber() {
    if (!m_options.pageNumbers || !m_painter)
        return;
    const QSizeF page = m_surface.pageSize();
    const QFont font(LineNumberFont, 8);
    const double spacing = QFontMetricsF(font, m_painter->device()).lineSpacing();
    m_painter->save();
    m_painter->setFont(font);
    m_painter->drawText(QRectF(0, page.height() - spacing, page.width(), spacing), Qt::AlignHCenter,
                        QStringLiteral("Page %1").arg(m_page));
    m_painter->restore();
}

bool PainterTarget::endDoc() {
    // Text printed without endLine is flushed before the last page is closed.
    if (!m_line.empty())
        endLine();
    if (!m_painter)
        return false;
    DrawPageNumber();
    // Dropped before finish so later calls on the target draw nothing.
    m_painter = nullptr;
    return m_surface.finish();
}

}  // namespace mirel
