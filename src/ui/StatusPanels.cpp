#include "ui/StatusPanels.h"

#include <QEvent>
#include <QLabel>

namespace mirel {

namespace {
// The name a person gives the panel, kept on the label.
constexpr char CaptionProperty[] = "mirelCaption";
}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("status"));
    const struct {
        const char* key;
        const char* caption;
        int stretch;
    } panels[] = {
        {"Status", "Status", 3}, {"FileName", "File name", 4}, {"Total", "Total", 3}, {"FileDate", "File date", 3}};
    for (const auto& [key, caption, stretch] : panels) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(key));
        // The panels show names of files and folders, which may hold "<": never markup.
        label->setTextFormat(Qt::PlainText);
        label->setProperty(CaptionProperty, QString::fromLatin1(caption));
        label->setAccessibleName(QString::fromLatin1(caption));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(40);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // long texts must not widen the window
        label->installEventFilter(this);
        addPermanentWidget(label, stretch);
    }
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        emit panelClicked(watched->objectName());
    return QStatusBar::eventFilter(watched, event);
}

QLabel* StatusPanels::panel(const QString& key) const { return findChild<QLabel*>(key); }

void StatusPanels::setPanelText(const QString& key, const QString& text) {
    if (QLabel* label = panel(key)) {
        label->setText(text);
        label->setToolTip(text.trimmed());  // a narrow panel cuts its text; the tip shows it whole
        // A screen reader hears which panel it is, then what it says.
        const QString caption = label->property(CaptionProperty).toString();
        label->setAccessibleName(text.trimmed().isEmpty() ? caption : caption + QStringLiteral(": ") + text.trimmed());
    }
}

QString StatusPanels::panelText(const QString& key) const {
    const QLabel* label = panel(key);
    return label ? label->text() : QString();
}

}  // namespace mirel
