#pragma once

// The main window: a multi-line mode (a box of sentences, a count spinner and "表示") and a
// roulette mode (one large sentence, three buttons) in one fixed client area. Buttons only
// set timer intervals; the ticks load, compose and show. A run-time error stops the timer
// that drove it, leaves the screen as it was and is reported once.

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace velt {

class CountSpinner;
class MessageReporter;
class RandomSource;
class SentenceLabel;
class SpokenNotice;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Messages go to `reporter`, sentences come from `random`; by default a message box
    // and the shared generator.
    explicit MainWindow(MessageReporter *reporter = nullptr, RandomSource *random = nullptr,
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    // Centres the window, its frame included, on its screen when first shown.
    void centreWhenShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void placeControls();
    void fitToDevicePixels();
    void centre();

    void showPlaceholder();        // the first tick after start-up
    void showCount(int value);     // the spinner moved
    void requestBatch();           // "表示"
    void fillBatch();              // the batch timer's tick
    void save();                   // "「velt.txt」として保存"
    void quit();                   // "終了"
    void enterMultiLineMode();
    void enterRouletteMode();
    void startSpinning();          // "言霊ルーレット"
    void drawOneMore();            // "次の言霊"
    void stopSpinning();           // "止"
    void rouletteStep();           // the roulette timer's tick
    void stopQuietly();            // the roulette, announcing nothing
    void announceSentence();
    void setSentenceMoving(bool moving);
    qsizetype countAndNameLines(); // of the box: names it by them
    void showAbout();              // "バージョン情報"

    void showModeControls(bool multiLine);
    void stopTimers();
    static void setTimerInterval(QTimer *timer, int milliseconds);
    // Runs one handler's work; a run-time error stops `drivingTimer` first
    // (the message box runs its own event loop) and is then reported.
    template <typename Work>
    void guarded(QTimer *drivingTimer, Work &&work);

    std::unique_ptr<MessageReporter> m_ownReporter;
    MessageReporter *m_reporter;
    RandomSource &m_random;

    QPlainTextEdit *m_sentenceBox = nullptr;
    QPushButton *m_showButton = nullptr;
    QLabel *m_countLabel = nullptr;
    QLineEdit *m_countBox = nullptr;
    CountSpinner *m_countSpinner = nullptr;
    SentenceLabel *m_rouletteLabel = nullptr;
    SpokenNotice *m_notice = nullptr; // what screen readers are told beside the focus
    QPushButton *m_spinButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QTimer *m_placeholderTimer = nullptr;
    QTimer *m_batchTimer = nullptr;
    QTimer *m_rouletteTimer = nullptr;
    bool m_stopAfterNextStep = false; // "次の言霊": one step, then still
    bool m_centring = false;          // until the frame is known

    QAction *m_saveAction = nullptr; // offered in multi-line mode only
};

} // namespace velt
