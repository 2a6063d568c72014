#include "ui/about_window.h"

#include "os/system_information.h"
#include "ui/application.h"
#include "ui/fixed_pitch_label.h"
#include "ui/fonts.h"
#include "ui/message_reporter.h"
#include "ui/object_names.h"
#include "ui/twips.h"
#include "version.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <exception>

namespace velt {
namespace {

// Part of the program's character, as always shown: half-width katakana, U+201D quotes.
constexpr char16_t kDescription[] = u"単なる”文字遊び”の一種です（もぬ）。まぁジョークソフトの一種ってトコでしょうか？";
constexpr char16_t kDisclaimer[] = u"警告: このソフトの使用が元でのシステムの破損、故障、友人と縁が切れても一切の責任はとりませんので悪しからず。";

// The window as designed, in twips from the client area's top-left corner.
namespace design {

constexpr QPoint kScreenPosition = twips::point(2340, 1935);
constexpr QSize kClient = twips::size(5730, 2550);

constexpr QRect kIconArea = twips::rect(240, 240, 540, 540);
constexpr QRect kTitleLabel = twips::rect(1050, 240, 3885, 480);
constexpr QRect kVersionLabel = twips::rect(1050, 780, 3885, 225);
constexpr QRect kDescriptionLabel = twips::rect(1050, 1125, 3885, 450);
constexpr QRect kDisclaimerLabel = twips::rect(240, 1800, 3870, 585);
constexpr QRect kOkButton = twips::rect(4320, 1800, 1380, 345);
constexpr QRect kSystemInformationButton = twips::rect(4320, 2160, 1380, 345);

// The separator: a grey line over the top row of a white one two pixels wide, an etched groove.
struct Line
{
    QPoint from;
    QPoint to;
    int width;
    QRgb colour;
};
constexpr Line kSeparator[] = {
    {twips::point(105, 1680), twips::point(5654, 1680), 2, qRgb(255, 255, 255)},
    {twips::point(120, 1680), twips::point(5684, 1680), 1, qRgb(128, 128, 128)},
};

} // namespace design

QLabel *addLabel(QWidget *parent, const char *name, const QRect &geometry, bool blackText)
{
    auto *label = new FixedPitchLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setGeometry(geometry);
    if (blackText) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }
    return label;
}

QPushButton *addButton(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(geometry);
    return button;
}

void addLine(QWidget *parent, const char *name, const design::Line &line)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1StringView(name));
    widget->setGeometry(line.from.x(), line.from.y(), line.to.x() - line.from.x(), line.width);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(line.colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

AboutWindow::AboutWindow(SystemInformation &system, MessageReporter &reporter)
    : QDialog(nullptr)
    , m_system(system)
    , m_reporter(reporter)
{
    setObjectName(QLatin1StringView(names::kAboutWindow));
    // A tool window has no task-bar button. Without a parent it would not keep
    // the program running either; this one must outlive the main window.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_QuitOnClose, true);
    setAttribute(Qt::WA_DeleteOnClose); // unloading; the next request loads anew
    setFont(fonts::aboutWindow());
    QPoint screenOrigin;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        screenOrigin = screen->geometry().topLeft();
    setGeometry(QRect(screenOrigin + design::kScreenPosition, design::kClient));
    setFixedSize(design::kClient);
    buildControls();
    load();
}

void AboutWindow::startSystemInformation()
{
    try {
        if (const std::optional<QString> program = m_system.locate(); program && m_system.start(*program))
            return;
    } catch (const std::exception &) {
        // One more way of being unavailable; the message tells none apart.
    }
    m_reporter.report(QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), this);
}

void AboutWindow::buildControls()
{
    auto *icon = new QLabel(this);
    icon->setObjectName(QLatin1StringView(names::kIconPicture));
    icon->setGeometry(design::kIconArea);
    icon->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setPixmap(QPixmap(QStringLiteral(":/icons/about-32.png")));
    icon->setAccessibleName(QStringLiteral("アイコン"));

    m_titleLabel = addLabel(this, names::kTitleLabel, design::kTitleLabel, true);
    m_titleLabel->setFont(fonts::title());
    m_versionLabel = addLabel(this, names::kVersionLabel, design::kVersionLabel, false);
    addLabel(this, names::kDescriptionLabel, design::kDescriptionLabel, true)->setText(QString::fromUtf16(kDescription));
    addLabel(this, names::kDisclaimerLabel, design::kDisclaimerLabel, true)->setText(QString::fromUtf16(kDisclaimer));
    addLine(this, names::kSeparatorWhite, design::kSeparator[0]);
    addLine(this, names::kSeparatorGrey, design::kSeparator[1]);

    // OK first in focus order, so Enter closes rather than launches.
    auto *okButton = addButton(this, names::kOkButton, design::kOkButton, QStringLiteral("OK"));
    okButton->setDefault(true);
    auto *systemInformationButton = addButton(this, names::kSystemInformationButton, design::kSystemInformationButton,
                                              QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
    setTabOrder(okButton, systemInformationButton);
    okButton->setFocus();
    // Esc and the close button reject the dialog, which unloads it as "OK" does.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(systemInformationButton, &QPushButton::clicked, this, &AboutWindow::startSystemInformation);
}

void AboutWindow::load()
{
    const QString title = QString::fromUtf16(kAppTitle);
    setWindowTitle(title + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    m_versionLabel->setText(
        QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(version::kMajor).arg(version::kMinor).arg(version::kRevision));
    m_titleLabel->setText(title);
}

AboutInstance::AboutInstance(SystemInformation &system, MessageReporter &reporter)
    : m_system(system)
    , m_reporter(reporter)
{
    // "終了(&E)" may end the program with the window open: it goes while the
    // application that owns its resources is alive.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { delete m_window; });
}

AboutInstance::~AboutInstance()
{
    delete m_window;
}

void AboutInstance::show(QWidget *owner)
{
    // Closed or hidden but not yet deleted counts as unloaded: it goes now.
    if (m_window && m_window->isHidden())
        delete m_window;
    if (!m_window)
        m_window = new AboutWindow(m_system, m_reporter);
    // Tied to the window that asked, it is its tool window (no task-bar button); the tie goes
    // when that window closes, since a tied window keeps no program running.
    if (owner && owner->window()->windowHandle()) {
        m_window->winId();
        m_window->windowHandle()->setTransientParent(owner->window()->windowHandle());
        owner->window()->installEventFilter(this);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool AboutInstance::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && m_window && m_window->windowHandle())
        m_window->windowHandle()->setTransientParent(nullptr);
    return QObject::eventFilter(watched, event);
}

AboutWindow *AboutInstance::window() const
{
    return m_window && !m_window->isHidden() ? m_window.data() : nullptr;
}

AboutInstance &AboutInstance::program()
{
    static MessageBoxReporter reporter;
    // Never deleted: a static destructor would outlive the application, and
    // it owns nothing once the application has quit.
    static AboutInstance *instance = new AboutInstance(SystemInformation::native(), reporter);
    return *instance;
}

} // namespace velt
