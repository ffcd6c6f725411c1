#pragma once

#include <QPicture>
#include <QWidget>
#include <vector>

class QLabel;
class QScrollArea;

namespace mirel {

class BackgroundJob;

// The pages the printer would get, one under the other, as they are laid out. A click
// anywhere closes it.
class frmPrintPreview : public QWidget {
    Q_OBJECT
public:
    // `pageTwips` is the printable size of the printer's page.
    frmPrintPreview(QSizeF pageTwips, QWidget* parent);
    ~frmPrintPreview() override;

    // The background work that lays the pages out; it sends them as batches of pages.
    BackgroundJob& job() { return *m_job; }
    qsizetype pageCount() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void AddPages(const QVariant& pages);

    BackgroundJob* m_job = nullptr;
    QScrollArea* m_scroll = nullptr;
    class PageStrip* m_strip = nullptr;
};

}  // namespace mirel
