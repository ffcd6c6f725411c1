#include "ui/StatusPanels.h"

#include <QEvent>
#include <QLabel>

namespace mirel {

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("status"));
    const struct {
        const char* key;
        int stretch;
    } panels[] = {{"Status", 3}, {"FileName", 4}, {"Total", 3}, {"FileDate", 3}};
    for (const auto& [key, stretch] : panels) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(key));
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
    }
}

QString StatusPanels::panelText(const QString& key) const {
    const QLabel* label = panel(key);
    return label ? label->text() : QString();
}

}  // namespace mirel
