#include "ui/host.h"

#include "text/errors.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWindow>

#include <emscripten.h>

// A browser page. The page (packaging/web/page.js) puts the font beside the
// lists before the program starts, speaks what the program tells it, and
// takes over when the program ends.

namespace velt::host {
namespace {

const QString kFontFile = QStringLiteral("/page/velt-gothic.ttf");

EM_JS(void, sayInPage, (const char16_t *text), {
    if (Module.veltAnnounce)
        Module.veltAnnounce(UTF16ToString(text));
});

EM_JS(void, tellPageEnded, (), {
    if (Module.veltEnded)
        Module.veltEnded();
});

// QMenu::exec() waits in an event loop of its own, which a browser page
// cannot run without blocking the page for good; popup() returns at once
// and the menu lives until it closes.
void popUp(QMenu *menu, const QPoint &at)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

// A scroll bar's own context menu as Qt builds it, with its texts, opened
// without exec().
void popUpScrollBarMenu(QScrollBar *bar, const QContextMenuEvent *event)
{
    const bool horizontal = bar->orientation() == Qt::Horizontal;
    const auto tr = [](const char *text) { return QCoreApplication::translate("QScrollBar", text); };
    auto *menu = new QMenu(bar);
    const auto add = [&](const char *text, auto act) {
        QObject::connect(menu->addAction(tr(text)), &QAction::triggered, bar, [bar, act] { act(bar); });
    };
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const int along = horizontal ? event->pos().x() - groove.x() : event->pos().y() - groove.y();
    const int length = horizontal ? groove.width() : groove.height();
    const int here = QStyle::sliderValueFromPosition(bar->minimum(), bar->maximum(), along, std::max(length, 1));
    add("Scroll here", [here](QScrollBar *b) { b->setValue(here); });
    menu->addSeparator();
    add(horizontal ? "Left edge" : "Top", [](QScrollBar *b) { b->triggerAction(QAbstractSlider::SliderToMinimum); });
    add(horizontal ? "Right edge" : "Bottom", [](QScrollBar *b) { b->triggerAction(QAbstractSlider::SliderToMaximum); });
    menu->addSeparator();
    add(horizontal ? "Page left" : "Page up", [](QScrollBar *b) { b->triggerAction(QAbstractSlider::SliderPageStepSub); });
    add(horizontal ? "Page right" : "Page down", [](QScrollBar *b) { b->triggerAction(QAbstractSlider::SliderPageStepAdd); });
    menu->addSeparator();
    add(horizontal ? "Scroll left" : "Scroll up", [](QScrollBar *b) { b->triggerAction(QAbstractSlider::SliderSingleStepSub); });
    add(horizontal ? "Scroll right" : "Scroll down", [](QScrollBar *b) { b->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
    popUp(menu, event->globalPos());
}

// The window whose keyboard a closing window hands back: the one it
// belongs to.
QWidget *ownerOf(QWidget *window)
{
    if (QWidget *parent = window->parentWidget())
        return parent->window();
    const QWindow *transientParent = window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        if (transientParent && candidate->windowHandle() == transientParent)
            return candidate;
    }
    return nullptr;
}

// What the page has instead of a window manager, and of a process end.
class PageWindowManager : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ContextMenu:
            return deferContextMenu(watched, static_cast<QContextMenuEvent *>(event))
                || popUpContextMenu(watched, static_cast<QContextMenuEvent *>(event));
        case QEvent::Hide:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isWindow())
                handBackKeyboard(widget);
            return false;
        case QEvent::Quit:
            if (watched == qApp && !m_ended) {
                m_ended = true;
                tellPageEnded();
            }
            return false;
        default:
            return false;
        }
    }

private:
    // A menu popped up within the right-button press that asks for it is
    // shown and hidden again before the press has been handled, so that no
    // menu is ever seen (neither the sentence nor the box takes a
    // right-button press, and once such a press is through the page's
    // compositor closes the popup). The request goes again, as a posted
    // event, just after the press; the menus then stay.
    static bool deferContextMenu(QObject *watched, const QContextMenuEvent *event)
    {
        if (!event->spontaneous() || event->reason() != QContextMenuEvent::Mouse)
            return false;
        QCoreApplication::postEvent(watched, new QContextMenuEvent(event->reason(), event->pos(), event->globalPos(),
                                                                   event->modifiers()));
        return true;
    }

    // The context menus that Qt opens with exec(): a widget's actions
    // (the sentence's copy), and a scroll bar's.
    static bool popUpContextMenu(QObject *watched, const QContextMenuEvent *event)
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (widget->contextMenuPolicy() == Qt::ActionsContextMenu && !widget->actions().isEmpty()) {
            auto *menu = new QMenu(widget);
            menu->addActions(widget->actions());
            popUp(menu, event->globalPos());
            return true;
        }
        if (auto *bar = qobject_cast<QScrollBar *>(widget); bar && bar->contextMenuPolicy() == Qt::DefaultContextMenu) {
            popUpScrollBarMenu(bar, event);
            return true;
        }
        return false;
    }

    // A desktop's window manager gives the keyboard to the window below one
    // that closes; here nothing would, and Esc or Alt+F would reach no
    // window after the About window's OK.
    static void handBackKeyboard(QWidget *closing)
    {
        if (closing->windowType() == Qt::Popup || closing->windowType() == Qt::ToolTip)
            return;
        QPointer<QWidget> owner = ownerOf(closing);
        QTimer::singleShot(0, qApp, [owner] {
            if (owner && owner->isVisible() && !QApplication::activeModalWidget()
                && (!QApplication::activeWindow() || !QApplication::activeWindow()->isVisible())) {
                owner->raise();
                owner->activateWindow();
            }
        });
    }

    bool m_ended = false;
};

} // namespace

void setUp()
{
    // Qt for WebAssembly brings Latin faces only. The page's font, a
    // renamed cut of IPA P Gothic holding every character of code page 932,
    // stands for the Japanese faces the windows ask for (ui/fonts.cpp), and
    // is every other text's face at the 9 points of a desktop (the page's
    // default would be 12). Without it Japanese shows as boxes.
    const QStringList families = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(kFontFile));
    if (!families.isEmpty()) {
        const QString family = families.first();
        for (const char16_t *asked : {u"ＭＳ Ｐゴシック", u"MS PGothic", u"ＭＳ ゴシック", u"MS Gothic", u"MS UI Gothic"})
            QFont::insertSubstitution(QString::fromUtf16(asked), family);
        QApplication::setFont(QFont(family, 9));
    }
    qApp->installEventFilter(new PageWindowManager(qApp));
}

void announce(const QString &text)
{
    sayInPage(reinterpret_cast<const char16_t *>(text.utf16()));
}

void handOver(const QString &fileName)
{
    // The bytes the save wrote, not a second encoding of the text.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(err::kPathFileAccess,
                           QStringLiteral("「%1」をダウンロードとして渡せません（%2）。もう一度保存してください。")
                               .arg(fileName, file.errorString()));
    QFileDialog::saveFileContent(file.readAll(), fileName);
}

void showMessage(QMessageBox *box)
{
    box->show();
    announce(box->text());
}

} // namespace velt::host
