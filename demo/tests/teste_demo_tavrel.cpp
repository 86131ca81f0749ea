// Tests of the demonstration window, run on the offscreen platform against the real library. Every
// box the window would show is caught by its presenter, so nothing here waits for a user.
#include "Unit1.h"
#include "Tavrel.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Flattens one box into a single string, so a whole exchange compares as a QStringList.
// Mensagem("Demo_Tavrel", "100") gives "Demo_Tavrel [-] 100".
QString Mensagem(const QString& titulo, const QString& texto, QMessageBox::Icon icone = QMessageBox::NoIcon) {
    // A critical icon reads "erro" and no icon reads "-". The remaining icons share "outro", which
    // no expected text here uses, so a box with an unexpected icon fails the comparison.
    const char* nome_icone = icone == QMessageBox::Critical ? "erro" : icone == QMessageBox::NoIcon ? "-" : "outro";
    return titulo + QStringLiteral(" [") + QLatin1String(nome_icone) + QStringLiteral("] ") + texto;
}

// The library's own refusal of a call made while no run is open. It reaches the tests through the
// window's presenter like any other box, with the program's caption and no icon.
const QString Sem_Execucao =
    Mensagem(QStringLiteral("Demo_Tavrel"),
             QString::fromUtf8("-0   Função Inicia_SPEDFCONT não foi chamada antes de chamar uma função de registro"));

// The caption is spelled out instead of read from TForm1::Titulo_Programa, so a change of that
// constant shows up as a failure.
QString Programa(const QString& texto) { return Mensagem(QStringLiteral("Demo_Tavrel"), texto); }

// Lines of a file written with CR LF, byte for byte as Latin-1.
QStringList Linhas(const QString& caminho) {
    // Opened without QIODevice::Text, because that mode would turn CR LF into LF on reading and
    // the split below would find no separator.
    QFile arquivo(caminho);
    // The path comes back as the only line, so a failed comparison names the file that could not
    // be opened instead of showing an empty list.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot open %1>").arg(caminho)};
    // Latin-1 gives one character per byte, so no byte is lost or merged. A lone LF does not
    // split, and a record ended that way fails the comparison.
    QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"));
    // The final CR LF leaves one empty piece after it: "a\r\nb\r\n" splits into "a", "b" and "",
    // and two lines remain. Just one piece is dropped, so an extra blank line at the end still
    // shows. An empty file gives an empty list.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The record that one accepted press of "Registro 0000" writes. It is the first line wherever a
// test reads the output file, so a change to that button's sample values has to be made here too.
const QString Linha_0000 =
    QStringLiteral("|0000|LALU|01012011|31122011|Nome empresarial|27408573000105|BA|05467833|2927408|1029384|1|1|");

}  // namespace

// Receives what the window hands to the desktop shell.
class Receptor : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival; pagina_como_comprar reads the site at index 0 and the mail address
    // at index 1.
    QList<QUrl> enderecos;
public slots:
    // QDesktopServices calls this slot by its name, given as the text "abre". Renaming it or
    // changing its single QUrl parameter still compiles, but the addresses no longer arrive.
    void abre(const QUrl& endereco) { enderecos.append(endereco); }
};

// QtTest runs the private slots as tests and calls init and cleanup around each one, and around
// each row of a table. A slot whose name ends in _data fills the table for the slot of the same
// name without that ending.
class TesteDemoTavrel : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> janela;
    // Exists from init to cleanup; deleting the object removes the directory with everything the
    // library wrote into it.
    std::unique_ptr<QTemporaryDir> saida;
    // The boxes shown so far, oldest first, in the form built by Mensagem. Comparing the whole
    // list checks number, order and text at once, so an extra box fails a test as well as a
    // missing one.
    QStringList mensagens;

    // Finds a button by its exact caption and does not return null, so callers use the result
    // directly.
    QPushButton* botao(const QString& legenda) {
        QPushButton* b = janela->Botao(legenda);
        // qFatal ends the whole program. The QtTest check macros return without a value when they
        // fail, so they cannot be used in a function that returns a pointer.
        if (!b)
            qFatal("no button \"%s\"", qPrintable(legenda));
        return b;
    }
    // Presses the buttons in the order given, which is also the order their records are expected
    // to have in the file.
    void pressiona(const QStringList& legendas) {
        for (const QString& legenda : legendas)
            botao(legenda)->click();
    }
    // The first press of "Registro 0000" starts a run writing into the test's own directory.
    void inicia_execucao() {
        // The directory has to be in place before the press, since the window takes the output
        // directory for the start of the run from this box.
        janela->Edit1->setText(QDir::toNativeSeparators(saida->path()));
        botao(QStringLiteral("Registro 0000"))->click();
        // Callers need an empty message list on entry and can count on one afterwards. When this
        // check fails it leaves only this helper, and the calling test goes on with its next line.
        QCOMPARE(mensagens, QStringList());
    }
    // Refers to the test's own directory, not to the text of Edit1. A test that writes elsewhere,
    // such as the one with accents, builds its own path.
    QString arquivo_fcont() const { return saida->filePath(QStringLiteral("SPEDFCONT.txt")); }

private slots:
    // Builds a new directory, message list and window for each test or table row, so the edit
    // boxes hold their start values again and no file is left from an earlier one.
    void init() {
        saida = std::make_unique<QTemporaryDir>();
        QVERIFY(saida->isValid());
        mensagens.clear();
        janela = std::make_unique<TForm1>();
        // Installed before show(), so that a box raised while the window is being shown is caught
        // as well and cannot wait for a user.
        janela->Exibe_Mensagem = [this](const QString& titulo, const QString& texto, QMessageBox::Icon icone) {
            mensagens.append(Mensagem(titulo, texto, icone));
        };
        // An empty answer means that the dialog was cancelled, so no system dialog opens. The test
        // seletores puts its own picker in place of this one.
        janela->Escolhe_Arquivo = [](QWidget*, const QString&) { return QString(); };
        // The window must really be shown: botao_sair checks that it disappears, and
        // pagina_como_comprar needs visible labels to click.
        janela->show();
    }

    // Runs after a failed test too. That matters because a failed check returns early, and the run
    // belongs to the library, so destroying the window alone is no substitute for ending it.
    void cleanup() {
        // No test may leave a run open for the next one.
        Finaliza_SPEDFCONT();
        janela.reset();
        // The directory goes last, once the run that writes into it has ended and the window that
        // names it is gone.
        saida.reset();
    }

    // Relies on the window being new: Edit2 must hold the program's folder and, on Unix, Edit1 the
    // root of the file system the program is on.
    void valores_iniciais() {
        const QString programa = QCoreApplication::applicationDirPath();
        QCOMPARE(janela->Edit2->text(), QDir::toNativeSeparators(programa));
        QVERIFY2(QFileInfo::exists(QDir(programa).filePath(QStringLiteral("municipio.res"))),
                 "the build puts municipio.res beside the program");
#ifdef Q_OS_UNIX
        // The mount point holding the program: walk up while the device stays the same.
        auto dispositivo = [](const QString& caminho) {
            // The word struct is required, because the function stat hides the type of the same
            // name.
            struct stat estado {};
            // A path that cannot be examined answers dev_t(-1), which differs from the device of a
            // readable folder, so the walk below stops there.
            return ::stat(QFile::encodeName(caminho).constData(), &estado) == 0 ? estado.st_dev : dev_t(-1);
        };
        // Symbolic links are resolved first. The walk only cuts names off the text of the path,
        // and with a link in it the shortened text could lead to a folder on another device.
        QString raiz = QDir(programa).canonicalPath();
        // With a file system mounted on /home and the program in /home/x/bin, the walk goes to
        // /home/x and then /home. There "/" has another device, so it stops. If nothing separate
        // is mounted on the way, it ends at "/".
        while (raiz != QStringLiteral("/")) {
            const QString acima = QFileInfo(raiz).path();
            if (dispositivo(acima) != dispositivo(raiz))
                break;
            raiz = acima;
        }
        // Edit1 shows the mount point with a closing slash, so "/home" becomes "/home/". The root
        // already ends in one and must not get a second.
        if (!raiz.endsWith(QLatin1Char('/')))
            raiz += QLatin1Char('/');
        QCOMPARE(janela->Edit1->text(), raiz);
#endif
    }

    void janela_e_paineis() {
        // Size, minimum and maximum are all equal, which is what keeps the user from resizing the
        // window. The fixed coordinates checked below depend on it.
        QCOMPARE(janela->size(), QSize(856, 636));
        QCOMPARE(janela->minimumSize(), QSize(856, 636));
        QCOMPARE(janela->maximumSize(), QSize(856, 636));
        QCOMPARE(janela->windowType(), Qt::Dialog);
        QVERIFY(!(janela->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(janela->windowTitle().startsWith(QStringLiteral("Utilizando o Tavrel.dll")));

        // The panel closes the window at the right: 580 + 276 = 856, over the full height of 636.
        QCOMPARE(janela->Panel1->geometry(), QRect(580, 0, 276, 636));
        QCOMPARE(janela->Panel1->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(janela->LabelVersao->text(), QStringLiteral("v1.00"));
        QVERIFY(janela->Panel1->isAncestorOf(janela->LabelVersao));
        // The two pictures are not members of the window, so they are found by object name, which
        // the window must set to exactly these texts. A picture that failed to load leaves a null
        // pixmap.
        for (const char* imagem : {"Image1", "Image2"}) {
            auto* rotulo = janela->Panel1->findChild<QLabel*>(QLatin1String(imagem));
            QVERIFY(rotulo);
            QVERIFY(!rotulo->pixmap().isNull());
        }
        QCOMPARE(janela->GroupBox1->title(), QString::fromUtf8("Legenda dos botões:"));
        // Compared line by line and letter for letter, the blank line between the two entries
        // included, so a change to the legend must be made here as well.
        QCOMPARE(janela->LabelLegenda->text().split(QLatin1Char('\n')),
                 QStringList({QStringLiteral("Negrito.: Abertura ou enceramento do"), QStringLiteral("Arquivo digital"),
                              QString(), QStringLiteral("Sublinhado.: Abertura ou enceramento de"),
                              QStringLiteral("Blocos")}));

        // The order of the tabs matters beyond this test: botoes_de_funcoes expects the additional
        // functions at inner index 5, and fotografa_paginas counts six inner pages plus the
        // purchase page.
        QStringList externas, internas;
        for (int i = 0; i < janela->PageControl1->count(); ++i)
            externas << janela->PageControl1->tabText(i);
        for (int i = 0; i < janela->PageControl2->count(); ++i)
            internas << janela->PageControl2->tabText(i);
        QCOMPARE(externas, QStringList({QStringLiteral("SPED"), QStringLiteral("Como Comprar?")}));
        QCOMPARE(internas, QStringList({QStringLiteral("Bloco 0"), QStringLiteral("Bloco I"), QStringLiteral("Bloco J"),
                                        QStringLiteral("Bloco M"), QStringLiteral("Bloco 9"),
                                        QString::fromUtf8("Funções Adicionais")}));
        // One button for each row of botoes_de_registro_data. A new register needs a row there and
        // a new count here.
        QCOMPARE(int(janela->Botoes_Registro.size()), 30);
        QCOMPARE(janela->PageControl1->currentIndex(), 0);
        QCOMPARE(janela->PageControl2->currentIndex(), 0);

        // These captions have no member in the window, so the texts of all labels on the page are
        // collected and searched, whatever their order.
        QStringList rotulos;
        for (const QLabel* rotulo : janela->PageControl1->widget(0)->findChildren<QLabel*>())
            rotulos << rotulo->text();
        QVERIFY(rotulos.contains(QString::fromUtf8("Diretorio de Saída")));
        QVERIFY(rotulos.contains(QString::fromUtf8("Diretório de Entrada:")));
        QCOMPARE(janela->LabelNota->text().split(QLatin1Char('\n')),
                 QStringList({QString::fromUtf8("No diretório de saida serão criadoss os arquivos da dll  contendo as "
                                                "informações da geração do FCONT;"),
                              QString::fromUtf8("No diretório de entrada devem estar disponivel o arquivo MUNICIPIO.res;"),
                              QString::fromUtf8("Deve haver permissão de escrita de leitura nestes diretórios para "
                                                "todos os usuários.")}));
        // Each picker sits at the right of its edit box.
        QCOMPARE(janela->SpeedButton1->y(), janela->Edit1->y());
        // Positions are relative to the parent widget, so these comparisons mean something only
        // while an edit box and its picker share one parent.
        QCOMPARE(janela->SpeedButton2->y(), janela->Edit2->y());
        // right() is the last column inside the box, x + width - 1. A box at 10 with width 200
        // ends at 209, and a picker at 209 or beyond passes.
        QVERIFY(janela->SpeedButton1->x() >= janela->Edit1->geometry().right());
        QVERIFY(janela->SpeedButton2->x() >= janela->Edit2->geometry().right());
    }

    // The row name is the button's caption, and the test looks the button up by it, so it must
    // match letter for letter.
    void botoes_de_registro_data() {
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("tipo");  // "n" bold, "s" underlined, "" plain
        QTest::addColumn<QString>("dica");
        struct Linha {
            const char* legenda;
            const char* pagina;
            const char* tipo;
            const char* dica;
        };
        // Bold belongs to the first and last registers of the file, 0000 and 9999. Underlining
        // belongs to the eight that open or close a block, those ending in 001 or 990. The other
        // twenty are plain.
        const Linha linhas[] = {
            {"Registro 0000", "Bloco 0", "n", ""},
            {"Registro I001", "Bloco I", "s", ""},
            {"Registro I050", "Bloco I", "", ""},
            {"Registro I051", "Bloco I", "", ""},
            {"Registro I075", "Bloco I", "", ""},
            {"Registro I100", "Bloco I", "", ""},
            {"Registro I150", "Bloco I", "", ""},
            {"Registro I155", "Bloco I", "", ""},
            {"Registro I156", "Bloco I", "", ""},
            {"Registro I200", "Bloco I", "", ""},
            {"Registro I250", "Bloco I", "", ""},
            {"Registro I256", "Bloco I", "", ""},
            {"Registro I350", "Bloco I", "", ""},
            {"Registro I355", "Bloco I", "", ""},
            {"Registro I356", "Bloco I", "", ""},
            {"Registro I990", "Bloco I", "s", ""},
            {"Registro J001", "Bloco J", "s",
             "Este registro deverá ser composto por contribuintes do ICMS, \n"
             "prestadores de serviço de comunicação e telecomunicação"},
            {"Registro J930", "Bloco J", "", "Este registro deverá conter \na identificação do cliente e do fornecedor"},
            {"Registro J990", "Bloco J", "s", "Observação"},
            {"Registro M001", "Bloco M", "s", "Registro de Totalização do Arquivo"},
            {"Registro M020", "Bloco M", "", ""},
            {"Registro M025", "Bloco M", "", ""},
            {"Registro M030", "Bloco M", "", ""},
            {"Registro M155", "Bloco M", "", ""},
            {"Registro M355", "Bloco M", "", ""},
            {"Registro M990", "Bloco M", "s", ""},
            {"Registro 9001", "Bloco 9", "s", ""},
            {"Registro 9900", "Bloco 9", "", ""},
            {"Registro 9990", "Bloco 9", "s", ""},
            {"Registro 9999", "Bloco 9", "n", ""},
        };
        for (const Linha& l : linhas)
            QTest::newRow(l.legenda) << QString::fromUtf8(l.pagina) << QString::fromUtf8(l.tipo)
                                     << QString::fromUtf8(l.dica);
    }

    void botoes_de_registro() {
        QFETCH(QString, pagina);
        QFETCH(QString, tipo);
        QFETCH(QString, dica);
        const QString legenda = QString::fromUtf8(QTest::currentDataTag());
        QPushButton* b = botao(legenda);
        QCOMPARE(b->size(), QSize(113, 25));
        // Compared for equality both ways, so a plain button must be neither bold nor underlined,
        // and a bold one must not be underlined too.
        QCOMPARE(b->font().bold(), tipo == QStringLiteral("n"));
        QCOMPARE(b->font().underline(), tipo == QStringLiteral("s"));
        QCOMPARE(b->toolTip(), dica);
        // Stays -1 when the button is on none of the inner pages, so the check after the loop
        // fails before tabText is asked for a page that does not exist.
        int indice = -1;
        for (int i = 0; i < janela->PageControl2->count(); ++i)
            if (janela->PageControl2->widget(i)->isAncestorOf(b))
                indice = i;
        QVERIFY(indice >= 0);
        QCOMPARE(janela->PageControl2->tabText(indice), pagina);
    }

    void botao_sair() {
        QPushButton* sair = janela->BtnSair;
        QCOMPARE(sair->text(), QStringLiteral("Sai&r"));
        QVERIFY(sair->font().bold());
        // The shortcut comes from the "&r" in the caption, so moving the ampersand to another
        // letter changes it.
        QCOMPARE(sair->shortcut(), QKeySequence(Qt::ALT | Qt::Key_R));
        // The button is on the SPED page but outside the inner tabs, so it stays in reach
        // whichever block is chosen.
        QVERIFY(janela->PageControl1->widget(0)->isAncestorOf(sair));
        QVERIFY(!janela->PageControl2->isAncestorOf(sair));
        sair->click();
        // Closing is silent: the window disappears and, as the next line checks, asks for no
        // confirmation.
        QVERIFY(!janela->isVisible());
        QCOMPARE(mensagens, QStringList());
    }

    // One row for each way the result can be handled; 7 stands for the values other than -1 and 0.
    void trata_spedfcont_int_data() {
        QTest::addColumn<int>("retorno");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("-1") << -1
                            << QStringList{Programa(QStringLiteral("Erro na chamada do Registro I050, verifique o erro em C:\\"))};
        QTest::newRow("0") << 0 << QStringList();
        QTest::newRow("7") << 7 << QStringList{Programa(QStringLiteral("Retorno desconhecido"))};
    }

    void trata_spedfcont_int() {
        QFETCH(int, retorno);
        QFETCH(QStringList, esperadas);
        // The function is called directly and the library is not involved, so this directory need
        // not exist. Its text merely has to reappear at the end of the message for -1, after the
        // caption of the button passed in.
        janela->Edit1->setText(QStringLiteral("C:\\"));
        janela->Trata_SPEDFCONT_Int(botao(QStringLiteral("Registro I050")), retorno);
        QCOMPARE(mensagens, esperadas);
    }

    void registro_0000_duas_vezes() {
        inicia_execucao();
        botao(QStringLiteral("Registro 0000"))->click();
        const QString diretorio = QDir::toNativeSeparators(saida->path());
        // The start is refused because a run is already open, and the register sent after it is
        // refused as well, so the second press gives two boxes: the critical one for the start,
        // then the one that names the button.
        QCOMPARE(mensagens,
                 QStringList({Mensagem(QString::fromUtf8("Atenção"),
                                       QString::fromUtf8("Erro durante chamada da função Inicia_SPEDFCONT."),
                                       QMessageBox::Critical),
                              Programa(QStringLiteral("Erro na chamada do Registro 0000, verifique o erro em ") + diretorio)}));
        // The second press neither adds a record nor empties the file. The file is read while the
        // run is still open, so the record must have reached the disk by then.
        QCOMPARE(Linhas(arquivo_fcont()), QStringList{Linha_0000});
    }

    // A start that fails a check: the library names the cause, the window says the start failed and
    // still sends the register, which the library refuses for want of a run.
    void registro_0000_com_inicio_falho() {
        // Only a path inside the test's directory; nothing creates it, which is what makes the
        // start fail.
        const QString ausente = QDir::toNativeSeparators(saida->filePath(QStringLiteral("ausente")));
        janela->Edit1->setText(ausente);
        botao(QStringLiteral("Registro 0000"))->click();
        // Library and window take turns: cause, failed start, refused register, button named. The
        // first text has a separator added to the directory and the last does not, as in
        // ".../ausente/" against ".../ausente".
        QCOMPARE(mensagens,
                 QStringList({Programa(QString::fromUtf8("Erro. Diretório de saída informado inexistente. ") + ausente +
                                       QDir::separator()),
                              Mensagem(QString::fromUtf8("Atenção"),
                                       QString::fromUtf8("Erro durante chamada da função Inicia_SPEDFCONT."),
                                       QMessageBox::Critical),
                              Sem_Execucao,
                              Programa(QStringLiteral("Erro na chamada do Registro 0000, verifique o erro em ") + ausente)}));
        // No run was left behind: with the directory put right the next press starts one.
        mensagens.clear();
        // The helper expects an empty message list, hence the clearing just before. It also sets
        // Edit1 to the existing directory.
        inicia_execucao();
        QCOMPARE(Linhas(arquivo_fcont()), QStringList{Linha_0000});
    }

    // The window sends Latin-1; the file system names are UTF-8.
    void sequencia_em_diretorio_acentuado() {
        // The folder must exist beforehand, since the library refuses an output directory it
        // cannot find.
        QVERIFY(QDir(saida->path()).mkpath(QString::fromUtf8("saída ção")));
        const QString diretorio = QDir::toNativeSeparators(saida->filePath(QString::fromUtf8("saída ção")));
        janela->Edit1->setText(diretorio);
        // Triggers the action itself, so the context menu need not be opened.
        janela->Sequencia1->trigger();
        QCOMPARE(mensagens, QStringList{Programa(QString::fromUtf8("Verifique os arquivo de saída em ") + diretorio)});
        // The output is one level below the test's directory, so arquivo_fcont() would look in the
        // wrong place.
        const QStringList linhas = Linhas(QDir(diretorio).filePath(QStringLiteral("SPEDFCONT.txt")));
        QCOMPARE(linhas.size(), 43);
        // The closing record states the number of lines in the file, itself included, and so
        // agrees with the count checked above.
        QCOMPARE(linhas.last(), QStringLiteral("|9999|43|"));
        QVERIFY(QFileInfo::exists(QDir(diretorio).filePath(QStringLiteral("log.txt"))));
    }

    // The input directory keeps its start value, the program's own folder, whatever its name (the
    // suite also runs from a copy of the program in a folder with accents).
    void sequencia_com_entrada_inicial() {
        // Checked first and then left alone, so the sequence really runs with the start value of
        // the input directory.
        QCOMPARE(janela->Edit2->text(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
        const QString diretorio = QDir::toNativeSeparators(saida->path());
        janela->Edit1->setText(diretorio);
        janela->Sequencia1->trigger();
        QCOMPARE(mensagens, QStringList{Programa(QString::fromUtf8("Verifique os arquivo de saída em ") + diretorio)});
        QCOMPARE(Linhas(arquivo_fcont()).size(), 43);
    }

    void registro_sem_execucao() {
        // Refused by the library's guard, reported by the window, and the closing message follows.
        janela->Edit1->setText(QDir::toNativeSeparators(saida->path()));
        // Pressed with no earlier "Registro 0000". This button does not start a run itself, so the
        // library has nothing to write to.
        botao(QStringLiteral("Registro 9999"))->click();
        const QString diretorio = QDir::toNativeSeparators(saida->path());
        QCOMPARE(mensagens,
                 QStringList({Sem_Execucao,
                              Programa(QStringLiteral("Erro na chamada do Registro 9999, verifique o erro em ") + diretorio),
                              Programa(QString::fromUtf8("Verifique os arquivo de saída em ") + diretorio)}));
        // The directory is new for this test, so the file could only come from this press; a
        // refused register must not create it.
        QVERIFY(!QFileInfo::exists(arquivo_fcont()));
    }

    void sequencia() {
        QVERIFY(janela->PopupMenu1->actions().contains(janela->Sequencia1));
        // Only the beginning of the text is fixed; what follows "Sequencia" may change freely.
        QVERIFY(janela->Sequencia1->text().startsWith(QStringLiteral("Sequencia")));
        const QString diretorio = QDir::toNativeSeparators(saida->path());
        janela->Edit1->setText(diretorio);
        janela->Sequencia1->trigger();

        QCOMPARE(mensagens, QStringList{Programa(QString::fromUtf8("Verifique os arquivo de saída em ") + diretorio)});
        // The first 19 of the 43 lines. The closing records count their own block with themselves
        // included: I001 to I990 are 9 lines, J001 to J990 are 3 and M001 to M990 are 5.
        QStringList esperadas{
            Linha_0000,
            QStringLiteral("|I001|0|"),
            QStringLiteral("|I050|01012010|01|S|1|10101010001||Ativo|"),
            QStringLiteral("|I051|10||10101010001|"),
            QStringLiteral("|I075|01012011|Descricao|"),
            QStringLiteral("|I150|01012011|31122011|"),
            QStringLiteral("|I155|10101010001||0,00|D|0,00|0,00|0,00|D|"),
            QStringLiteral("|I350|31122011|"),
            QStringLiteral("|I355|10101010001||30|C|"),
            QStringLiteral("|I990|9|"),
            QStringLiteral("|J001|0|"),
            QStringLiteral("|J930|Nome Signatario|41830692542|Qualificacao|900|10000|"),
            QStringLiteral("|J990|3|"),
            QStringLiteral("|M001|0|"),
            QStringLiteral("|M020|10|0||||1|A|1|||"),
            QStringLiteral("|M025|10101010001||10101010001|0,00|D|0,00|C|"),
            QStringLiteral("|M030|A00|12,00|C|"),
            QStringLiteral("|M990|5|"),
            QStringLiteral("|9001|0|"),
        };
        // One 9900 record for each register type written so far, in order of first appearance.
        // Each type occurs once, so the count is 1 throughout.
        for (const char* tipo : {"0000", "I001", "I050", "I051", "I075", "I150", "I155", "I350", "I355", "I990", "J001",
                                 "J930", "J990", "M001", "M020", "M025", "M030", "M990", "9001"})
            esperadas << QStringLiteral("|9900|%1|1|").arg(QLatin1String(tipo));
        // The 9900 records count themselves: 19 above plus these three make 22. Block 9 is then
        // 9001, the 22, 9990 and 9999, which gives 25. The whole file is 19 + 22 + 2 = 43 lines.
        esperadas << QStringLiteral("|9900|9900|22|") << QStringLiteral("|9900|9990|1|")
                  << QStringLiteral("|9900|9999|1|") << QStringLiteral("|9990|25|") << QStringLiteral("|9999|43|");
        QCOMPARE(Linhas(arquivo_fcont()), esperadas);
        // Checks the expected list itself, so that a record added above without correcting the
        // totals is noticed.
        QCOMPARE(esperadas.size(), 43);
        // Nothing refused and nothing cut: no error file; the run was ended, so its statistics exist.
        QVERIFY(!QFileInfo::exists(saida->filePath(QStringLiteral("erro.txt"))));
        QVERIFY(QFileInfo::exists(saida->filePath(QStringLiteral("log.txt"))));
    }

    // Covers the eight register buttons that the menu sequence leaves out; with the 22 types of
    // the sequence they make up all 30.
    void registros_fora_da_sequencia() {
        inicia_execucao();
        // No block is opened beforehand: the library takes these registers directly after 0000 and
        // writes them in the order of the presses.
        pressiona({QStringLiteral("Registro I100"), QStringLiteral("Registro I156"), QStringLiteral("Registro I200"),
                   QStringLiteral("Registro I250"), QStringLiteral("Registro I256"), QStringLiteral("Registro I356"),
                   QStringLiteral("Registro M155"), QStringLiteral("Registro M355")});
        // An empty list means that all nine calls returned 0, the one result the window does not
        // report.
        QCOMPARE(mensagens, QStringList());
        QCOMPARE(Linhas(arquivo_fcont()),
                 QStringList({Linha_0000, QStringLiteral("|I100|01012010|13|Nome|"), QStringLiteral("|I156|01|10|12|"),
                              QStringLiteral("|I200|1250|01012010|12|TR|"),
                              QStringLiteral("|I250|10101010001|02|20|D|11235|123|05|06|"),
                              QStringLiteral("|I256|125|15|C|"), QStringLiteral("|I356|01|123|D|"),
                              QStringLiteral("|M155|10101010001|02|1|15|C|06|07|08|C|10|C|12|15|20|C|25|30|35|40|45|50|"
                                             "55|60|65|70|75|80|85|90|95|C|20|D|"),
                              QStringLiteral("|M355|10101010001|02|03|10|C|12|14|16|18|20|C|")}));
    }

    void botoes_de_funcoes_data() {
        QTest::addColumn<QString>("dica");
        QTest::addColumn<bool>("com_execucao");
        QTest::addColumn<QStringList>("esperadas");
        struct Linha {
            const char* legenda;
            const char* dica;
            const char* titulo;
            const char* texto;
        };
        // These 21 buttons work without a run. The title is mostly the name of the function
        // tested, but the version button uses the program's caption. Some texts begin with a
        // space, which is part of the comparison.
        const Linha linhas[] = {
            {"CEP", "Verifica Integridade de CEP", "Verifica_CEP", "Integridade de CEP Válido"},
            {"UF", "Verifica Integridade de UF", "Verifica_UF", "Integridade de UF Válido"},
            {"CPF", "Verifica Integridade de CPF", "Verifica_CPF", "Integridade de CPF Válido"},
            {"CNPJ", "Verifica Integridade de CNPJ", "Verifica_CNPJ", "Integridade de CNPJ Válido"},
            {"Insc. Est.", "Verifica Integridade de Inscrição Estadual", "Verifica_InscEst",
             "Integridade de Insc.Est. Válido"},
            {"Movimento", "Verifica a Integridade do Valor Para o Movimento", "Verifica_Movimento",
             " Valor Para o Movimento Válido"},
            {"Versão da DLL", "Verifica a Versão da DLL", "Demo_Tavrel", "100"},
            {"IND_CTA", "", "vIND_CTA", "Indicador do tipo de conta Válido"},
            {"IND_MOV", "", "vIND_MOV", "Indicador de movimento Válido"},
            {"Indicador Lucro", "", "vIndicador_Lucro", "Indicador do resultado do período Válido"},
            {"Ind Situacao Especial", "", "vIND_SIT_ESP", " Indicador de Situação Especial Válido"},
            {"Ind Início Período", "", "vIND_INI_PER", "Indicador de Início de Período Válido"},
            {"Indicador Lançamento", "", "vIND_LCTO", " Tipo de Lançamento Válido"},
            {"Ind Natureza Partida", "", "vIND_DC", " Indicador da natureza da partida Válido"},
            {"Cod Assinatura", "", "vCOD_ASSIN", " Código de Qualificação do Assinante Válido"},
            {"Qualificação de PJ", "", "vQUALI_PJ", " Qualificação de PJ Válido"},
            {"Sit Saldo Escrituração", "", "vSit_Saldo_Escrituracao",
             "Situação do saldo da escrituração do período anterior Válido"},
            {"Indicativo Permissão", "", "vIndicativo_Permissao",
             "Indicativo de permissão de lançamentos do tipo inicialização Válido"},
            {"Forma Apuração", "", "vForma_Apuracao", "Forma de apuração Válido"},
            {"Forma Tributação", "", "vForma_Tributacao", "Forma de tributação Válido"},
            {"Indicador Situação", "", "vIndicador_Situacao", "Indicador de Perfil Válido"},
        };
        // The false tells the test not to start a run before the press.
        for (const Linha& l : linhas)
            QTest::newRow(l.legenda) << QString::fromUtf8(l.dica) << false
                                     << QStringList{Mensagem(QString::fromUtf8(l.titulo), QString::fromUtf8(l.texto))};
        // The municipality list is read through the active run; without one the library objects first.
        const QString dica_municipio = QString::fromUtf8("Verifica a Integridade do Código do Município");
        const QString titulo_municipio = QStringLiteral("Verifica_Codigo_Municipio");
        QTest::newRow("Código do Município") << dica_municipio << true
                                             << QStringList{Mensagem(titulo_municipio,
                                                                     QString::fromUtf8(" Código do Município Válido"))};
        // Same button as the row above, so the tag carries a suffix to keep the two apart, which
        // the test cuts off again. The refused call counts as a failed check: the library's box
        // comes first, then the window's "Inválido".
        QTest::newRow("Código do Município sem execução")
            << dica_municipio << false
            << QStringList{Sem_Execucao, Mensagem(titulo_municipio, QString::fromUtf8(" Código do Município Inválido"))};
    }

    void botoes_de_funcoes() {
        QFETCH(QString, dica);
        QFETCH(bool, com_execucao);
        QFETCH(QStringList, esperadas);
        // Turns the tag back into the caption; for the other rows nothing is removed.
        const QString legenda = QString::fromUtf8(QTest::currentDataTag()).remove(QString::fromUtf8(" sem execução"));
        // Has to come before the press, and leaves the message list empty, so the comparison at
        // the end sees only the boxes of the tested button.
        if (com_execucao)
            inicia_execucao();
        QPushButton* b = botao(legenda);
        // Index 5, counted from zero, is the sixth inner tab, "Funções Adicionais".
        QVERIFY(janela->PageControl2->widget(5)->isAncestorOf(b));
        QCOMPARE(b->toolTip(), dica);
        b->click();
        QCOMPARE(mensagens, esperadas);
    }

    void funcoes_em_duas_colunas() {
        const QStringList esquerda{QStringLiteral("CEP"), QStringLiteral("UF"), QStringLiteral("CPF"),
                                   QStringLiteral("CNPJ"), QStringLiteral("Insc. Est."), QStringLiteral("Movimento"),
                                   QString::fromUtf8("Código do Município"), QString::fromUtf8("Versão da DLL"),
                                   QStringLiteral("IND_CTA"), QStringLiteral("IND_MOV"), QStringLiteral("Indicador Lucro")};
        const QStringList direita{QStringLiteral("Ind Situacao Especial"), QString::fromUtf8("Ind Início Período"),
                                  QString::fromUtf8("Indicador Lançamento"), QStringLiteral("Ind Natureza Partida"),
                                  QStringLiteral("Cod Assinatura"), QString::fromUtf8("Qualificação de PJ"),
                                  QString::fromUtf8("Sit Saldo Escrituração"), QString::fromUtf8("Indicativo Permissão"),
                                  QString::fromUtf8("Forma Apuração"), QString::fromUtf8("Forma Tributação"),
                                  QString::fromUtf8("Indicador Situação")};
        // Eleven in each column. The lists above cover both columns in full, so a new button has
        // to be entered in one of them and counted here.
        QCOMPARE(int(janela->Botoes_Funcoes.size()), 22);
        int fim_da_esquerda = 0;
        // The left column must come first, because the right one is compared with the edge
        // remembered from that pass.
        for (const QStringList* coluna : {&esquerda, &direita}) {
            const QPushButton* primeiro = botao(coluna->first());
            // Starts below zero so that a first button at the very top, y = 0, still passes.
            int y_anterior = -1;
            for (const QString& legenda : *coluna) {
                const QPushButton* b = botao(legenda);
                QCOMPARE(b->x(), primeiro->x());
                QVERIFY2(b->y() > y_anterior, qPrintable(legenda));
                // The lower edge is remembered, not the top, so the buttons may not overlap. One
                // at y = 0 with height 25 ends at 24, and the next must start at 25 or lower down.
                y_anterior = b->geometry().bottom();
            }
            if (coluna == &esquerda)
                fim_da_esquerda = primeiro->geometry().right();
            else
                QVERIFY(primeiro->x() > fim_da_esquerda);
        }
    }

    // In the column "qual", 1 means the output box with its picker and 2 the input box with its
    // own.
    void seletores_data() {
        QTest::addColumn<int>("qual");
        QTest::addColumn<bool>("confirma");
        QTest::newRow("saida confirmada") << 1 << true;
        QTest::newRow("saida cancelada") << 1 << false;
        QTest::newRow("entrada confirmada") << 2 << true;
        QTest::newRow("entrada cancelada") << 2 << false;
    }

    void seletores() {
        QFETCH(int, qual);
        QFETCH(bool, confirma);
        QVERIFY(QDir(saida->path()).mkpath(QStringLiteral("Saida")));
        // The picker answers a file, but the window keeps only its folder. The file is never
        // created, so the window must not depend on its existence.
        const QString escolhido = saida->filePath(QStringLiteral("Saida/qualquer.txt"));
        QString inicio;
        // Captures local variables by reference, so it may run only while this test does. The
        // click below calls it before returning, and by then inicio holds the directory the dialog
        // would have opened in.
        janela->Escolhe_Arquivo = [&](QWidget*, const QString& diretorio) {
            inicio = diretorio;
            return confirma ? escolhido : QString();
        };
        QLineEdit* edicao = qual == 1 ? janela->Edit1 : janela->Edit2;
        QToolButton* seletor = qual == 1 ? janela->SpeedButton1 : janela->SpeedButton2;
        const QString antes = edicao->text();
        seletor->click();
        // Both pickers start in the program's folder, whatever their edit box holds.
        QCOMPARE(inicio, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
        // A confirmed choice puts in the folder with native separators; a cancelled one must leave
        // the earlier text untouched instead of emptying the box.
        QCOMPARE(edicao->text(), confirma ? QDir::toNativeSeparators(saida->filePath(QStringLiteral("Saida"))) : antes);
    }

    void pagina_como_comprar() {
        Receptor receptor;
        // Takes over both schemes for the whole process, so the clicks reach the receiver and no
        // browser or mail program opens.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &receptor, "abre");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &receptor, "abre");
        // The labels are on the second outer page and are not visible until it is selected.
        janela->PageControl1->setCurrentIndex(1);
        QVERIFY(janela->LabelSite->isVisible());
        QCOMPARE(janela->LabelSite->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(janela->LabelSite, Qt::LeftButton);
        QTest::mouseClick(janela->LabelEmail, Qt::LeftButton);
        // The handlers point to an object local to this test, so they are taken off before the
        // checks on what arrived, which may return early.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));

        QCOMPARE(receptor.enderecos.size(), 2);
        QCOMPARE(receptor.enderecos[0], QUrl(janela->LabelSite->text()));
        const QUrl email = receptor.enderecos[1];
        QCOMPARE(email.scheme(), QStringLiteral("mailto"));
        // The path of a mailto address is the recipient, which must be exactly what the label
        // shows.
        QCOMPARE(email.path(), janela->LabelEmail->text());
        // Subject and body travel in the query part. A missing field reads as empty, so these
        // checks fail for an absent one just as for a blank one.
        const QUrlQuery campos(email);
        QVERIFY(!campos.queryItemValue(QStringLiteral("subject")).isEmpty());
        QVERIFY(!campos.queryItemValue(QStringLiteral("body")).isEmpty());
    }

    // Pictures of every page, left in the build tree for review.
    void fotografa_paginas() {
        // The macro has to come from the build as a quoted string literal, since QStringLiteral
        // accepts nothing else.
        QVERIFY(QDir().mkpath(QStringLiteral(DEMO_DIRETORIO_TELAS)));
        const QDir telas(QStringLiteral(DEMO_DIRETORIO_TELAS));
        auto fotografa = [&](const QString& nome) {
            const QImage imagem = janela->grab().toImage();
            // On a scaled display the picture has more pixels than the window: at a ratio of 2 it
            // is 1712 x 1272, and dividing brings it back to 856 x 636.
            QCOMPARE(imagem.size() / imagem.devicePixelRatio(), QSize(856, 636));
            QVERIFY(imagem.save(telas.filePath(nome + QStringLiteral(".png"))));
        };
        janela->PageControl1->setCurrentIndex(0);
        for (int i = 0; i < janela->PageControl2->count(); ++i) {
            janela->PageControl2->setCurrentIndex(i);
            // The tab text becomes part of the file name, so a title with a character that file
            // names do not allow would make the saving fail.
            fotografa(QStringLiteral("SPED - %1").arg(janela->PageControl2->tabText(i)));
        }
        janela->PageControl1->setCurrentIndex(1);
        fotografa(QStringLiteral("Como Comprar"));
        // Six inner pages and the purchase page. The folder is not emptied first, so after a tab
        // is renamed the picture under its old name makes this eight until it is deleted.
        QCOMPARE(telas.entryList({QStringLiteral("*.png")}).size(), 7);
    }
};

// Supplies main with the application object that widgets need. The moc file included after it is
// required because classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TesteDemoTavrel)
#include "teste_demo_tavrel.moc"
