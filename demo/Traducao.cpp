/*
 * Loads Qt's Brazilian texts from the first of two folders that has them and installs them in the
 * application.
 */
#include "Traducao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

bool Instala_Traducao_Qt() {
    // The application must already exist: it owns the translator, which has to stay alive while
    // installed.
    auto* traducao = new QTranslator(QCoreApplication::instance());
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // A program deployed with its own Qt (Windows) carries the file beside itself.
    const QStringList pastas = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& pasta : pastas) {
        if (traducao->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"), pasta))
            return QCoreApplication::installTranslator(traducao);
    }
    delete traducao;
    return false;
}
