#include "ui/main_window.h"

#include "engine/sentence.h"
#include "text/errors.h"
#include "text/line_file.h"
#include "ui/about_window.h"
#include "ui/application.h"
#include "ui/count_spinner.h"
#include "ui/host.h"
#include "ui/message_reporter.h"
#include "ui/accessibility.h"
#include "ui/object_names.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace velt {
namespace {

const QString kSaveFile = QStringLiteral("velt.txt");
constexpr int kPlaceholderDelay = 1;
constexpr int kBatchDelay = 10;
constexpr int kSpinStep = 10;
// "次の言霊" draws its one sentence a little later than a spinning step would.
constexpr int kOneMoreDelay = 20;

} // namespace

// The windows were designed around timers whose interval is their state: 0 stops one (a
// QTimer of 0 fires whenever the loop is idle), any other value starts it, and setting one,
// even the current one, restarts the countdown. The roulette's buttons rely on all three.
void MainWindow::setTimerInterval(QTimer *timer, int milliseconds)
{
    timer->setInterval(std::max(milliseconds, 0));
    if (milliseconds > 0)
        timer->start();
    else
        timer->stop();
}

MainWindow::MainWindow(MessageReporter *reporter, RandomSource *random, QWidget *parent)
    : QMainWindow(parent)
    , m_ownReporter(reporter ? nullptr : std::make_unique<MessageBoxReporter>())
    , m_reporter(reporter ? reporter : m_ownReporter.get())
    , m_random(random ? *random : RandomSource::shared())
{
    setObjectName(QLatin1StringView(names::kMainWindow));
    setWindowTitle(QString::fromUtf16(kAppTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    buildMenus();
    fitToDevicePixels();

    connect(m_placeholderTimer, &QTimer::timeout, this, &MainWindow::showPlaceholder);
    connect(m_batchTimer, &QTimer::timeout, this, &MainWindow::fillBatch);
    connect(m_rouletteTimer, &QTimer::timeout, this, &MainWindow::rouletteStep);
    connect(m_countSpinner, &QScrollBar::valueChanged, this, &MainWindow::showCount);
    connect(m_showButton, &QPushButton::clicked, this, &MainWindow::requestBatch);
    connect(m_spinButton, &QPushButton::clicked, this, &MainWindow::startSpinning);
    connect(m_nextButton, &QPushButton::clicked, this, &MainWindow::drawOneMore);
    connect(m_stopButton, &QPushButton::clicked, this, &MainWindow::stopSpinning);
    setTimerInterval(m_placeholderTimer, kPlaceholderDelay);
}

MainWindow::~MainWindow() = default;

template <typename Work>
void MainWindow::guarded(QTimer *drivingTimer, Work &&work)
{
    try {
        work();
    } catch (const RuntimeError &error) {
        if (drivingTimer)
            setTimerInterval(drivingTimer, 0);
        m_reporter->report(formatRuntimeError(error), this);
    }
}

void MainWindow::stopTimers()
{
    for (QTimer *timer : {m_placeholderTimer, m_batchTimer, m_rouletteTimer})
        setTimerInterval(timer, 0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A hidden roulette must not go on reading files.
    stopTimers();
    event->accept();
}

void MainWindow::showEvent(QShowEvent *event)
{
    fitToDevicePixels();
    // On a screen of another scale: fitted again once the move is done.
    if (windowHandle())
        connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::fitToDevicePixels,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    QMainWindow::showEvent(event);
}

void MainWindow::centreWhenShown()
{
    adjustSize();
    m_centring = true;
    centre();
}

// By the frame where it is known; before the window manager has framed the
// window, by the client area, and again once the frame is there.
void MainWindow::centre()
{
    const QRect frame = frameGeometry();
    const QRect screen = this->screen()->availableGeometry();
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame.size(), screen).topLeft());
    if (frame.size() != size())
        m_centring = false;
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The window manager's frame arrives with a move of the client area.
    if (m_centring && isVisible() && frameGeometry().size() != size())
        centre();
}

void MainWindow::showPlaceholder()
{
    m_sentenceBox->setPlainText(QStringLiteral("もぬ"));
    setTimerInterval(m_placeholderTimer, 0);
}

void MainWindow::showCount(int value)
{
    m_countBox->setText(QString::number(value));
}

void MainWindow::requestBatch()
{
    setTimerInterval(m_batchTimer, kBatchDelay);
}

void MainWindow::fillBatch()
{
    guarded(m_batchTimer, [this] {
        // Composed in full first: a failure keeps the lines, and the box is written once.
        const QString batch = composeBatch(m_countBox->text(), m_random);
        m_sentenceBox->setPlainText(batch);
        setTimerInterval(m_batchTimer, 0);
        const qsizetype lines = countAndNameLines();
        m_notice->say(QStringLiteral("言霊を %1 行表示しました").arg(lines));
    });
}

void MainWindow::save()
{
    guarded(nullptr, [this] {
        writeLineFile(kSaveFile, m_sentenceBox->toPlainText());
        host::handOver(kSaveFile);
    });
}

void MainWindow::showAbout()
{
    AboutInstance::program().show(this);
}

void MainWindow::quit()
{
    stopTimers();
    // Closed, not hidden: the About window unloads as on any other closing.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void MainWindow::showModeControls(bool multiLine)
{
    QWidget *const multiLineControls[] = {m_showButton, m_sentenceBox, m_countSpinner, m_countBox, m_countLabel};
    for (QWidget *control : multiLineControls)
        control->setVisible(multiLine);
    for (QWidget *control : {m_spinButton, m_nextButton, m_stopButton})
        control->setVisible(!multiLine);
}

void MainWindow::enterMultiLineMode()
{
    showModeControls(true);
    stopQuietly();
    m_saveAction->setEnabled(true);
    // The keyboard goes with the controls: not left on one just hidden.
    m_sentenceBox->setFocus();
}

void MainWindow::enterRouletteMode()
{
    showModeControls(false);
    m_saveAction->setEnabled(false);
    m_spinButton->setFocus();
}

void MainWindow::startSpinning()
{
    m_stopAfterNextStep = false;
    setSentenceMoving(true);
    setTimerInterval(m_rouletteTimer, kSpinStep);
}

void MainWindow::drawOneMore()
{
    m_stopAfterNextStep = true;
    setSentenceMoving(true);
    setTimerInterval(m_rouletteTimer, kOneMoreDelay);
}

// While the roulette moves, the sentence is not selectable (a selectable label lays its
// text out through a text document on every change, much of a step's time), and its name
// says it moves: a name that followed the text would tell a hundred sentences a second.
void MainWindow::setSentenceMoving(bool moving)
{
    if (moving)
        m_notice->withdraw();
    m_rouletteLabel->setTextInteractionFlags(moving ? Qt::NoTextInteraction : Qt::TextSelectableByMouse);
    // The flags bring a focus policy of their own; the label never takes focus.
    m_rouletteLabel->setFocusPolicy(Qt::NoFocus);
    const QString text = m_rouletteLabel->text();
    const QString name = moving ? QStringLiteral("言霊（回転中）") : text.isEmpty() ? QStringLiteral("言霊") : text;
    if (m_rouletteLabel->accessibleName() != name)
        m_rouletteLabel->setAccessibleName(name);
}

qsizetype MainWindow::countAndNameLines()
{
    const qsizetype lines = m_sentenceBox->document()->isEmpty() ? 0 : m_sentenceBox->blockCount() - 1;
    const QString name = lines > 0 ? QStringLiteral("言霊の一覧（%1 行）").arg(lines) : QStringLiteral("言霊の一覧");
    if (m_sentenceBox->accessibleName() != name)
        m_sentenceBox->setAccessibleName(name);
    return lines;
}

void MainWindow::stopSpinning()
{
    const bool wasRunning = m_rouletteTimer->isActive();
    stopQuietly();
    if (wasRunning)
        announceSentence();
}

void MainWindow::stopQuietly()
{
    setSentenceMoving(false);
    m_stopAfterNextStep = false;
    setTimerInterval(m_rouletteTimer, 0);
}

// Told once the sentence stays: a spinning roulette would say a hundred a second.
void MainWindow::announceSentence()
{
    if (!m_rouletteLabel->text().isEmpty())
        m_notice->say(m_rouletteLabel->text());
}

void MainWindow::rouletteStep()
{
    guarded(m_rouletteTimer, [this] {
        const QString sentence = composeRouletteStep(m_random);
        // Only a box that holds something is cleared: clearing tells screen readers of a deletion.
        if (!m_sentenceBox->document()->isEmpty()) {
            m_sentenceBox->clear();
            countAndNameLines();
        }
        m_rouletteLabel->setText(sentence);
        if (m_stopAfterNextStep) {
            stopQuietly();
            announceSentence();
        }
    });
}

} // namespace velt
