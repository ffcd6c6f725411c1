/*
 * Supplies the accessibility interface for the plain editor and registers it once for the whole
 * application. Each offset the text interface gives or takes is in UTF-16 units, converted to or
 * from the editor's byte positions before the Scintilla message is sent. Only one selection, index
 * 0, is handled. An activation observer keeps a flag that tells whether assistive tools are
 * active, which toolsListening reports.
 */
#include "document/PlainAccessible.h"

#include "document/PlainEditor.h"

namespace mirel {

namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Only an object whose most derived class is the plain editor gets this interface; returning
    // nullptr lets other factories answer.
    if (object && className == QLatin1String(PlainEditor::staticMetaObject.className()))
        return new PlainAccessible(static_cast<PlainEditor*>(object));
    return nullptr;
}

// Set by the activation observer and read by toolsListening; it stays false until install runs.
bool g_toolsListening = false;

class ListeningObserver : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { g_toolsListening = active; }
};

}  // namespace

PlainAccessible::PlainAccessible(PlainEditor* editor) : QAccessibleWidget(editor, QAccessible::EditableText) {}

void PlainAccessible::install() {
    // Repeated calls do nothing, so the factory and the observer are installed only once.
    static bool installed = false;
    if (installed)
        return;
    // Asked before the base editor's own factory: the most derived class name comes first.
    QAccessible::installFactory(Factory);
    // The observer is static so that it outlives every activation change it is told of.
    static ListeningObserver observer;
    QAccessible::installActivationObserver(&observer);
    // The observer reports only later changes, so the current state is read now.
    g_toolsListening = QAccessible::isActive();
    installed = true;
}

bool PlainAccessible::toolsListening() { return g_toolsListening; }

PlainEditor* PlainAccessible::editor() const { return static_cast<PlainEditor*>(widget()); }

void* PlainAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The text interface is this object itself; other interface types go to the widget base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State PlainAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !editor()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void PlainAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const PlainEditor* e = editor();
    const qint64 start = e->sci(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const qint64 end = e->sci(QsciScintillaBase::SCI_GETSELECTIONEND);
    // An empty selection, or any index other than 0, gives 0 to 0.
    if (selectionIndex != 0 || start == end)
        return;
    *startOffset = static_cast<int>(e->offsetFromPosition(start));
    *endOffset = static_cast<int>(e->offsetFromPosition(end));
}

int PlainAccessible::selectionCount() const {
    const PlainEditor* e = editor();
    return e->sci(QsciScintillaBase::SCI_GETSELECTIONSTART) != e->sci(QsciScintillaBase::SCI_GETSELECTIONEND) ? 1 : 0;
}

void PlainAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void PlainAccessible::removeSelection(int selectionIndex) {
    // The selection is collapsed onto the caret instead of being removed outright.
    if (selectionIndex == 0)
        editor()->sci(QsciScintillaBase::SCI_SETEMPTYSELECTION, editor()->sci(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void PlainAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    PlainEditor* e = editor();
    e->sci(QsciScintillaBase::SCI_SETSEL, e->positionFromOffset(startOffset), e->positionFromOffset(endOffset));
}

int PlainAccessible::cursorPosition() const {
    return static_cast<int>(editor()->offsetFromPosition(editor()->sci(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

void PlainAccessible::setCursorPosition(int position) {
    editor()->sci(QsciScintillaBase::SCI_GOTOPOS, editor()->positionFromOffset(position));
}

QString PlainAccessible::text(int startOffset, int endOffset) const {
    const PlainEditor* e = editor();
    const qint64 start = e->positionFromOffset(startOffset);
    // The range is fetched as bytes between the two converted positions and then decoded into a
    // string.
    const QByteArray bytes = e->byteRange(start, e->positionFromOffset(endOffset) - start);
    return e->decode(bytes.constData(), bytes.size());
}

int PlainAccessible::characterCount() const {
    return static_cast<int>(editor()->offsetFromPosition(editor()->byteLength()));
}

QRect PlainAccessible::characterRect(int offset) const {
    const PlainEditor* e = editor();
    const qint64 position = e->positionFromOffset(offset);
    const qint64 next = e->sci(QsciScintillaBase::SCI_POSITIONAFTER, position);
    const int x = static_cast<int>(e->sci(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
    const int y = static_cast<int>(e->sci(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
    const int nextX = static_cast<int>(e->sci(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, next));
    const int height = static_cast<int>(e->sci(QsciScintillaBase::SCI_TEXTHEIGHT, e->sci(QsciScintillaBase::SCI_LINEFROMPOSITION, position)));
    // The width is at least 1 for a position whose next position lies at the same x, such as the
    // end of a line. The rectangle is then moved to screen coordinates.
    QRect rect(x, y, std::max(1, nextX - x), height);
    rect.moveTo(e->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

int PlainAccessible::offsetAtPoint(const QPoint& point) const {
    const PlainEditor* e = editor();
    const QPoint local = e->viewport()->mapFromGlobal(point);
    const qint64 position = e->sci(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
    // Scintilla gives a negative position when no character is close to the point, and that comes
    // back as -1.
    return position < 0 ? -1 : static_cast<int>(e->offsetFromPosition(position));
}

void PlainAccessible::scrollToSubstring(int startIndex, int endIndex) {
    PlainEditor* e = editor();
    // The start is passed as the primary position, so it is the one kept in view when the whole
    // range does not fit.
    e->sci(QsciScintillaBase::SCI_SCROLLRANGE, e->positionFromOffset(endIndex), e->positionFromOffset(startIndex));
}

QString PlainAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // Plain text: one run without attributes.
    *startOffset = 0;
    *endOffset = characterCount();
    Q_UNUSED(offset);
    return QString();
}

}  // namespace mirel
