#pragma once

#include <QFont>
#include <QPainter>
#include <QPicture>
#include <QSizeF>
#include <functional>
#include <vector>

#include "print/PrintLayout.h"

class QPagedPaintDevice;

namespace mirel {

// The pages a painter target draws on: a printer, a PDF file or pictures for the preview.
class PageSurface {
public:
    virtual ~PageSurface();
    // Starts the first page; null when the device cannot be painted on.
    virtual QPainter* begin() = 0;
    // Ends the page in hand and starts another; null when the device gave up.
    virtual QPainter* nextPage() = 0;
    // Ends the last page; false when the document could not be completed.
    virtual bool finish() = 0;
    // The printable area of a page in the painter's units.
    virtual QSizeF pageSize() const = 0;
};

// A printer or PDF writer: its own pages, its own margins.
class PagedDeviceSurface : public PageSurface {
public:
    explicit PagedDeviceSurface(QPagedPaintDevice& device) : m_device(device) {}
    QPainter* begin() override;
    QPainter* nextPage() override;
    bool finish() override;
    QSizeF pageSize() const override;

private:
    QPagedPaintDevice& m_device;
    QPainter m_painter;
};

// Pages recorded as pictures, each handed on when it is full, so the preview can show
// what the printer would get without a printer.
class PicturePageSurface : public PageSurface {
public:
    using PageDone = std::function<void(const QPicture&)>;
    // The page's printable size in twips.
    PicturePageSurface(QSizeF pageTwips, PageDone pageDone);
    QPainter* begin() override;
    QPainter* nextPage() override;
    bool finish() override;
    QSizeF pageSize() const override;

private:
    QSizeF m_pageTwips;
    PageDone m_pageDone;
    QPicture m_picture;
    QPainter m_painter;
};

// How the text is placed on the paper beyond the layout itself.
struct PageOptions {
    int columns = 1;          // 2: the page holds two columns side by side
    double fontScale = 1.0;   // below 1 for condensed print
    bool pageNumbers = false; // "Page n" under each page
};

// The print layout's target on real pages: keeps the current font and position, lays each
// finished line out and starts a new column or page when the line would pass the bottom.
class PainterTarget : public PrintTarget {
public:
    PainterTarget(PageSurface& surface, const PageOptions& options = {});

    void setFontName(const QString& name) override { m_font.setFamily(name); }
    void setFontSize(double points) override { m_font.setPointSizeF(points * m_options.fontScale); }
    void setFontBold(bool bold) override { m_font.setBold(bold); }
    void setFontItalic(bool italic) override { m_font.setItalic(italic); }
    void setCurrentX(qint64 twips) override { m_x = twips; }
    qint64 width() const override;
    void print(const QString& text) override;
    void endLine() override;
    bool endDoc() override;
    bool failed() const override { return m_broken; }

    int pagesStarted() const { return m_page; }

private:
    struct Span {
        QFont font;
        qint64 x;
        QString text;
    };
    double Dpi() const;
    double ToDevice(qint64 twips) const { return twips * Dpi() / 1440.0; }
    qint64 ToTwips(double device) const { return qint64(device * 1440.0 / Dpi()); }
    double ColumnWidth() const;
    double Bottom() const;
    void NextColumn();
    void DrawPageNumber();

    PageSurface& m_surface;
    PageOptions m_options;
    QPainter* m_painter = nullptr;
    bool m_broken = false;  // the device refused a page
    QFont m_font;
    qint64 m_x = 0;
    double m_y = 0;
    int m_column = 0;
    int m_page = 0;
    std::vector<Span> m_line;
};

}  // namespace mirel
