#include "ui/application.h"

#include "ui/accessibility.h"
#include "ui/host.h"
#include "version.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velt {

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("velt"));
    QApplication::setApplicationVersion(QString::fromLatin1(version::kText));
    // Every window's title bar and task-bar button.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velt-32.png")));
    installAccessibleInterfaces();
    // Qt's own texts in Japanese, whatever the locale, as all of ours are:
    // from Qt's translations folder, or the copy built into a static build.
    auto *translator = new QTranslator(qApp);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), QStringLiteral(":/translations")))
        QApplication::installTranslator(translator);
    else
        delete translator;
    host::setUp();
}

} // namespace velt
