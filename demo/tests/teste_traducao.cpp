// Qt's own texts in the window are Portuguese once Demo_Tavrel's start-up installs the translation:
// the edit boxes' context menu and the file dialog. Run under the C locale, so that nothing but
// the installed translation can make them Portuguese.
#include "Traducao.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Visible texts without the accelerator mark and the shortcut ("&Copiar\tCtrl+C" -> "Copiar").
QStringList Textos(const QList<QAction*>& acoes) {
    QStringList textos;
    for (const QAction* acao : acoes) {
        if (acao->isSeparator())
            continue;
        textos << acao->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    }
    return textos;
}

}  // namespace

class TesteTraducao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Before the translation: Qt's built-in texts are English.
        QLineEdit caixa;
        std::unique_ptr<QMenu> menu(caixa.createStandardContextMenu());
        QVERIFY2(Textos(menu->actions()).contains(QStringLiteral("Copy")),
                 qPrintable(Textos(menu->actions()).join(QStringLiteral(", "))));
        QVERIFY(Instala_Traducao_Qt());
    }

    void menu_de_contexto_das_caixas_de_texto() {
        QLineEdit caixa(QStringLiteral("texto"));
        std::unique_ptr<QMenu> menu(caixa.createStandardContextMenu());
        const QStringList textos = Textos(menu->actions());
        const QStringList esperados = {QStringLiteral("Desfazer"), QStringLiteral("Refazer"),
                                       QStringLiteral("Recortar"), QStringLiteral("Copiar"),
                                       QStringLiteral("Colar"),    QStringLiteral("Selecionar tudo")};
        for (const QString& esperado : esperados)
            QVERIFY2(textos.contains(esperado), qPrintable(esperado + QStringLiteral(" em: ") + textos.join(QStringLiteral(", "))));
    }

    void dialogo_de_arquivos() {
        // The dialog Qt draws itself, as the window gets when the desktop offers none of its own.
        QFileDialog dialogo(nullptr, QStringLiteral("Abrir"), QDir::tempPath());
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        QStringList rotulos;
        for (const QLabel* rotulo : dialogo.findChildren<QLabel*>())
            rotulos << rotulo->text().remove(QLatin1Char('&'));
        QVERIFY2(rotulos.contains(QStringLiteral("Procurar em:")), qPrintable(rotulos.join(QStringLiteral(", "))));
        QVERIFY2(rotulos.contains(QStringLiteral("Nome do arquivo:")), qPrintable(rotulos.join(QStringLiteral(", "))));
        const auto* botoes = dialogo.findChild<QDialogButtonBox*>();
        QVERIFY(botoes);
        QCOMPARE(botoes->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    }
};

QTEST_MAIN(TesteTraducao)
#include "teste_traducao.moc"
