/*
 * Builds a fixed-size window whose buttons call the library with sample arguments and show the
 * results in message boxes. Constant tables pair captions with calls; the builders turn them into
 * buttons, and Botao finds a button again by its caption. Registro0000_Click starts a run and
 * Registro9999_Click ends it, with the other registers sent in between. Register results pass
 * through Trata_SPEDFCONT_Int and validation results go straight to Mostra, both ending in the
 * replaceable Exibe_Mensagem. The library's own messages arrive through a callback that finds the
 * window in janela_ativa.
 */
#include "Unit1.h"

#include "Logotipos.h"
#include "Tavrel.h"

#include <QAction>
#include <QByteArray>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// The library reads and writes Latin-1 only. Texts are written here in UTF-8 and turned into
// Latin-1 bytes for the length of one call.
class L1 {
public:
    // Decodes first and then narrows, so each accented letter becomes one byte: "Descrição" takes
    // 11 bytes in UTF-8 and 9 in Latin-1. Characters that Latin-1 lacks do not survive the
    // conversion.
    L1(const char* utf8) : bytes_(QString::fromUtf8(utf8).toLatin1()) {}
    L1(const QString& texto) : bytes_(texto.toLatin1()) {}
    // The pointer is good only while the object lives. A temporary in an argument list lasts until
    // the whole call expression ends, which is enough for the call; keeping the pointer in a
    // variable for later would leave it dangling.
    operator const char*() const { return bytes_.constData(); }

private:
    QByteArray bytes_;
};

// Sample identifiers. The CNPJ and the CPF carry correct check digits so that the registers that
// validate them are written; the postal code lies inside the accepted ranges.
constexpr const char* CNPJ_Exemplo = "27408573000105";
// A changed digit means computing the last two again. Here the first nine, weighted 10 down to 2,
// add up to 216, remainder 7 by 11, so the first check digit is 4; with it, weighted 11 down to 2,
// the sum is 262, remainder 9, so the second is 2.
constexpr const char* CPF_Exemplo = "41830692542";
constexpr const char* Inscricao_Estadual_Exemplo = "05467833";
constexpr const char* Inscricao_Municipal_Exemplo = "1029384";
constexpr const char* CEP_Exemplo = "41720020";

// Addresses of the side panel and of the purchase page.
constexpr const char* Endereco_Site = "https://www.tavrel.example";
constexpr const char* Endereco_Site_Curto = "www.tavrel.example";
constexpr const char* Endereco_Loja_Curto = "loja.tavrel.example";
constexpr const char* Endereco_Email = "vendas@tavrel.example";
constexpr const char* Assunto_Email = "Compra do Tavrel";
constexpr const char* Corpo_Email =
    "Olá,\n\nGostaria de receber informações sobre a compra da biblioteca Tavrel.\n\n"
    "Empresa:\nCNPJ:\nTelefone:\n";

// Geometry of the window, in pixels of the client area.
constexpr int Largura_Janela = 856;
constexpr int Altura_Janela = 636;
constexpr int Largura_Painel = 276;
constexpr int Largura_Botao_Registro = 113;
constexpr int Altura_Botao_Registro = 25;

// Bold marks the registers that open and close the file, underline those that open and close a
// block, as the legend in the side panel tells the user.
enum class Estilo { Normal, Negrito, Sublinhado };

// The values double as tab indexes of PageControl2, so their order must match the captions added
// in Monta_Pagina_SPED. Funcoes_Adicionais has to stay last: its value, 5, is also the number of
// register pages and sizes the counters in Monta_Botoes_Registro.
enum Pagina_Bloco { Bloco_0, Bloco_I, Bloco_J, Bloco_M, Bloco_9, Funcoes_Adicionais };

struct Registro_Botao {
    // Also the key by which Botao finds the button, so a caption changed here must change in
    // Sequencia and in the lookups of the code below. Without its spaces it becomes the object
    // name: "Registro I050" gives "RegistroI050".
    const char* legenda;
    Pagina_Bloco pagina;
    Estilo estilo;
    const char* dica;  // null: no tooltip
    // A lambda without captures converts to this plain pointer, so an entry can carry its own
    // arguments and still share one type with the others.
    int (*chamada)();  // null: the button has a handler of its own
};

// One entry per register button, in file order. The arguments are the fixed samples the buttons
// exist to demonstrate.
const Registro_Botao Registros[] = {
    {"Registro 0000", Bloco_0, Estilo::Negrito, nullptr, nullptr},
    {"Registro I001", Bloco_I, Estilo::Sublinhado, nullptr, [] { return RegistroI001(L1("0")); }},
    {"Registro I050", Bloco_I, Estilo::Normal, nullptr,
     [] {
         // The account code 10101010001 comes back in I051, I155, I250, I355, M025, M155 and M355.
         // Changing it here alone would leave those samples naming another account.
         return RegistroI050(L1("01/01/2010"), L1("01"), L1("S"), L1("1"), L1("10101010001"), L1(""),
                             L1("Ativo"));
     }},
    {"Registro I051", Bloco_I, Estilo::Normal, nullptr,
     [] { return RegistroI051(L1("10"), L1(""), L1("10101010001")); }},
    {"Registro I075", Bloco_I, Estilo::Normal, nullptr,
     [] { return RegistroI075(L1("01012011"), L1("Descricao")); }},
    {"Registro I100", Bloco_I, Estilo::Normal, nullptr,
     [] { return RegistroI100(L1("01/01/2010"), L1("13"), L1("Nome")); }},
    {"Registro I150", Bloco_I, Estilo::Normal, nullptr,
     [] { return RegistroI150(L1("01/01/2011"), L1("31/12/2011")); }},
    {"Registro I155", Bloco_I, Estilo::Normal, nullptr,
     [] {
         return RegistroI155(L1("10101010001"), L1(""), L1("0,00"), L1("D"), L1("0,00"), L1("0,00"),
                             L1("0,00"), L1("D"));
     }},
    {"Registro I156", Bloco_I, Estilo::Normal, nullptr,
     [] { return RegistroI156(L1("01"), L1("10"), L1("12")); }},
    {"Registro I200", Bloco_I, Estilo::Normal, nullptr,
     [] { return RegistroI200(L1("1250"), L1("01/01/2010"), L1("12"), L1("TR")); }},
    {"Registro I250", Bloco_I, Estilo::Normal, nullptr,
     [] {
         return RegistroI250(L1("10101010001"), L1("02"), L1("20"), L1("D"), L1("11235"), L1("123"),
                             L1("05"), L1("06"));
     }},
    {"Registro I256", Bloco_I, Estilo::Normal, nullptr,
     [] { return RegistroI256(L1("125"), L1("15"), L1("C")); }},
    {"Registro I350", Bloco_I, Estilo::Normal, nullptr, [] { return RegistroI350(L1("31/12/2011")); }},
    {"Registro I355", Bloco_I, Estilo::Normal, nullptr,
     [] { return RegistroI355(L1("10101010001"), L1(""), L1("30"), L1("C")); }},
    {"Registro I356", Bloco_I, Estilo::Normal, nullptr,
     [] { return RegistroI356(L1("01"), L1("123"), L1("D")); }},
    {"Registro I990", Bloco_I, Estilo::Sublinhado, nullptr, [] { return RegistroI990(); }},
    {"Registro J001", Bloco_J, Estilo::Sublinhado,
     "Este registro deverá ser composto por contribuintes do ICMS, \n"
     "prestadores de serviço de comunicação e telecomunicação",
     [] { return RegistroJ001(L1("0")); }},
    {"Registro J930", Bloco_J, Estilo::Normal,
     "Este registro deverá conter \na identificação do cliente e do fornecedor",
     [] {
         return RegistroJ930(L1("Nome Signatario"), L1(CPF_Exemplo), L1("Qualificacao"), L1("900"),
                             L1("10000"));
     }},
    {"Registro J990", Bloco_J, Estilo::Sublinhado, "Observação", [] { return RegistroJ990(); }},
    {"Registro M001", Bloco_M, Estilo::Sublinhado, "Registro de Totalização do Arquivo",
     [] { return RegistroM001(L1("0")); }},
    {"Registro M020", Bloco_M, Estilo::Normal, nullptr,
     [] {
         return RegistroM020(L1("10"), L1("0"), L1(""), L1(""), L1(""), L1("1"), L1("A"), L1("1"), L1(""),
                             L1(""));
     }},
    {"Registro M025", Bloco_M, Estilo::Normal, nullptr,
     [] {
         return RegistroM025(L1("10101010001"), L1(""), L1("10101010001"), L1("0,00"), L1("D"), L1("0,00"),
                             L1("C"));
     }},
    {"Registro M030", Bloco_M, Estilo::Normal, nullptr,
     [] { return RegistroM030(L1("A00"), L1("12,00"), L1("C")); }},
    {"Registro M155", Bloco_M, Estilo::Normal, nullptr,
     [] {
         // Arguments are matched by position alone, and every one is an L1: the compiler notices a
         // missing value but not two that changed places.
         return RegistroM155(L1("10101010001"), L1("02"), L1("1"), L1("15"), L1("C"), L1("06"), L1("07"),
                             L1("08"), L1("C"), L1("10"), L1("C"), L1("12"), L1("15"), L1("20"), L1("C"),
                             L1("25"), L1("30"), L1("35"), L1("40"), L1("45"), L1("50"), L1("55"), L1("60"),
                             L1("65"), L1("70"), L1("75"), L1("80"), L1("85"), L1("90"), L1("95"), L1("C"),
                             L1("20"), L1("D"));
     }},
    {"Registro M355", Bloco_M, Estilo::Normal, nullptr,
     [] {
         return RegistroM355(L1("10101010001"), L1("02"), L1("03"), L1("10"), L1("C"), L1("12"), L1("14"),
                             L1("16"), L1("18"), L1("20"), L1("C"));
     }},
    {"Registro M990", Bloco_M, Estilo::Sublinhado, nullptr, [] { return RegistroM990(); }},
    {"Registro 9001", Bloco_9, Estilo::Sublinhado, nullptr, [] { return Registro9001(L1("0")); }},
    {"Registro 9900", Bloco_9, Estilo::Normal, nullptr, [] { return Registro9900(); }},
    {"Registro 9990", Bloco_9, Estilo::Sublinhado, nullptr, [] { return Registro9990(); }},
    {"Registro 9999", Bloco_9, Estilo::Negrito, nullptr, nullptr},
};

// Entries with a call need titulo, valido and invalido, because the click handler shows them
// without a null test. The entry without a call leaves all three null and takes the other branch
// in Monta_Botoes_Funcoes.
struct Funcao_Botao {
    const char* legenda;
    const char* dica;  // null: no tooltip
    const char* titulo;
    const char* valido;
    const char* invalido;
    // Any nonzero result counts as valid.
    unsigned char (*chamada)();  // null: the version button
};

// Left column, top to bottom, then the right column.
const Funcao_Botao Funcoes_Esquerda[] = {
    {"CEP", "Verifica Integridade de CEP", "Verifica_CEP", "Integridade de CEP Válido",
     "Integridade de CEP Inválido", [] { return vCEP(L1(CEP_Exemplo)); }},
    {"UF", "Verifica Integridade de UF", "Verifica_UF", "Integridade de UF Válido", "Integridade de UF Inválido",
     [] { return vUF(L1("DF")); }},
    {"CPF", "Verifica Integridade de CPF", "Verifica_CPF", "Integridade de CPF Válido",
     "Integridade de CPF Inválido", [] { return vCPF(L1(CPF_Exemplo)); }},
    {"CNPJ", "Verifica Integridade de CNPJ", "Verifica_CNPJ", "Integridade de CNPJ Válido",
     "Integridade de CNPJ Inválido", [] { return vCNPJ(L1(CNPJ_Exemplo)); }},
    {"Insc. Est.", "Verifica Integridade de Inscrição Estadual", "Verifica_InscEst",
     "Integridade de Insc.Est. Válido", "Integridade de Insc.Est. Inválido",
     [] { return vInscEst(L1(""), L1("")); }},
    {"Movimento", "Verifica a Integridade do Valor Para o Movimento", "Verifica_Movimento",
     " Valor Para o Movimento Válido", " Valor Para o Movimento Inválido", [] { return vMovimento(L1("01")); }},
    // The library drops the last character of the code, as it does with the "|" of a formatted field.
    {"Código do Município", "Verifica a Integridade do Código do Município", "Verifica_Codigo_Municipio",
     " Código do Município Válido", " Código do Município Inválido",
     [] { return vCod_Municipio(L1("11002050")); }},
    {"Versão da DLL", "Verifica a Versão da DLL", nullptr, nullptr, nullptr, nullptr},
    {"IND_CTA", nullptr, "vIND_CTA", "Indicador do tipo de conta Válido", "Indicador do tipo de conta Inválido",
     [] { return vIND_CTA(L1("S")); }},
    {"IND_MOV", nullptr, "vIND_MOV", "Indicador de movimento Válido", "Indicador de movimento Inválido",
     [] { return vIND_MOV(L1("1")); }},
    {"Indicador Lucro", nullptr, "vIndicador_Lucro", "Indicador do resultado do período Válido",
     "Indicador do resultado do período Inválido", [] { return vIndicador_Lucro(L1("D")); }},
};

// Captions must also differ from those of the other tables, since Botao returns the first match.
// The order of entries is the order of rows on the page.
const Funcao_Botao Funcoes_Direita[] = {
    {"Ind Situacao Especial", nullptr, "vIND_SIT_ESP", " Indicador de Situação Especial Válido",
     " Indicador de Situação Especial Inválido", [] { return vIND_SIT_ESP(L1("1")); }},
    {"Ind Início Período", nullptr, "vIND_INI_PER", "Indicador de Início de Período Válido",
     "Indicador de Início de Período Inválido", [] { return vIND_INI_PER(L1("0")); }},
    {"Indicador Lançamento", nullptr, "vIND_LCTO", " Tipo de Lançamento Válido", " Tipo de Lançamento Inválido",
     [] { return vIND_LCTO(L1("X")); }},
    {"Ind Natureza Partida", nullptr, "vIND_DC", " Indicador da natureza da partida Válido",
     " Indicador da natureza da partida Inválido", [] { return vIND_DC(L1("D")); }},
    {"Cod Assinatura", nullptr, "vCOD_ASSIN", " Código de Qualificação do Assinante Válido",
     " Código de Qualificação do Assinante Inválido", [] { return vCOD_ASSIN(L1("203")); }},
    {"Qualificação de PJ", nullptr, "vQUALI_PJ", " Qualificação de PJ Válido", " Qualificação de PJ Inválido",
     [] { return vQUALI_PJ(L1("00")); }},
    {"Sit Saldo Escrituração", nullptr, "vSit_Saldo_Escrituracao",
     "Situação do saldo da escrituração do período anterior Válido",
     "Situação do saldo da escrituração do período anterior Inválido",
     [] { return vSit_Saldo_Escrituracao(L1("R")); }},
    {"Indicativo Permissão", nullptr, "vIndicativo_Permissao",
     "Indicativo de permissão de lançamentos do tipo inicialização Válido",
     "Indicativo de permissão de lançamentos do tipo inicialização Inválido",
     [] { return vIndicativo_Permissao(L1("0")); }},
    {"Forma Apuração", nullptr, "vForma_Apuracao", "Forma de apuração Válido", "Forma de apuração Inválido",
     [] { return vForma_Apuracao(L1("A")); }},
    {"Forma Tributação", nullptr, "vForma_Tributacao", "Forma de tributação Válido",
     "Forma de tributação Inválido", [] { return vForma_Tributacao(L1("1")); }},
    {"Indicador Situação", nullptr, "vIndicador_Situacao", "Indicador de Perfil Válido",
     "Indicador de Perfil Inválido", [] { return vIndicador_Situacao(L1("C")); }},
};

// What the context menu's item presses, in this order: one complete run, from the opening of the
// file to its closing. The registers left out are there to be pressed by hand.
const char* const Sequencia[] = {
    "Registro 0000", "Registro I001", "Registro I050", "Registro I051", "Registro I075", "Registro I150",
    "Registro I155", "Registro I350", "Registro I355", "Registro I990", "Registro J001", "Registro J930",
    "Registro J990", "Registro M001", "Registro M020", "Registro M025", "Registro M030", "Registro M990",
    "Registro 9001", "Registro 9900", "Registro 9990", "Registro 9999",
};

// The callback receives only the text, so this global is how it reaches a window. The constructor
// sets it and the destructor clears it; with several windows the newest one gets the messages.
TForm1* janela_ativa = nullptr;

// Installed into the library: its run messages become boxes of the window. Nothing may escape
// back into the library, so whatever the presenter throws stops here.
void TAVREL_CALL Recebe_Mensagem_Biblioteca(const char* texto) {
    try {
        // Without a window or a presenter the message is dropped. The text is decoded as Latin-1,
        // the reverse of what L1 does on the way in, and a null text is shown as an empty one.
        if (janela_ativa && janela_ativa->Exibe_Mensagem)
            janela_ativa->Exibe_Mensagem(TForm1::Titulo_Programa, QString::fromLatin1(texto ? texto : ""),
                                         QMessageBox::NoIcon);
    } catch (...) {
    }
}

// Places a label at fixed coordinates inside pai, which owns it as its Qt parent, so callers never
// delete the result.
QLabel* Rotulo(QWidget* pai, const QString& texto, int x, int y, int largura, int altura) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setGeometry(x, y, largura, altura);
    return rotulo;
}

}  // namespace

void TLinkLabel::mouseReleaseEvent(QMouseEvent* evento) {
    // The button must come up inside the label: pressing, dragging off and releasing cancels the
    // click, as it does on a push button.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit clicked();
    // The base class still runs on this object after the signal, so a directly connected slot must
    // not delete the label.
    QLabel::mouseReleaseEvent(evento);
}

// Belongs to the class and not to a window, so main can use it as the application name before any
// window exists.
const QString TForm1::Titulo_Programa = QStringLiteral("Demo_Tavrel");

// The order matters: the two replaceable dialogs come first, then the pages and the menu, and the
// callback is registered last, so a library message can only meet a finished window.
TForm1::TForm1(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("Form1"));
    // A dialog border: fixed size, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Largura_Janela, Altura_Janela);
    setWindowTitle(QString::fromUtf8("Utilizando o Tavrel.dll - Demonstração da geração do SPED FCONT"));

    // Captures the window so that the box gets it as parent and stays in front of it.
    Exibe_Mensagem = [this](const QString& titulo, const QString& texto, QMessageBox::Icon icone) {
        QMessageBox caixa(icone, titulo, texto, QMessageBox::Ok, this);
        // Paths and library texts are shown literally; Qt would otherwise guess the format and
        // could take a "<" for markup.
        caixa.setTextFormat(Qt::PlainText);
        // Blocks until the user closes the box. When the message comes from the library, the
        // library call that raised it waits here too.
        caixa.exec();
    };
    // An empty result means the user cancelled, and any replacement has to keep to that, because
    // Escolhe_Diretorio tests for it.
    Escolhe_Arquivo = [](QWidget* dono, const QString& inicio) {
        return QFileDialog::getOpenFileName(dono, QString::fromUtf8("Abrir"), inicio);
    };

    Monta_Painel_Lateral();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Takes what the side panel leaves: 856 - 276 - 8 is 572 pixels wide, with a margin of 4 on
    // both sides, and 628 high.
    PageControl1->setGeometry(4, 4, Largura_Janela - Largura_Painel - 8, Altura_Janela - 8);
    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    auto* pagina_sped = new QWidget;
    auto* pagina_compra = new QWidget;
    PageControl1->addTab(pagina_sped, QStringLiteral("SPED"));
    PageControl1->addTab(pagina_compra, QStringLiteral("Como Comprar?"));
    Monta_Pagina_SPED(pagina_sped);
    Monta_Pagina_Compra(pagina_compra);
    PageControl1->setCurrentIndex(0);

    PopupMenu1 = new QMenu(this);
    // This text is only a label. The buttons pressed come from Sequencia, so both lists have to be
    // changed together.
    Sequencia1 = PopupMenu1->addAction(
        QStringLiteral("Sequencia 0000, I001, I050, I051, I075, I150, I155, I350, I355, I990, J001, J930, J990, "
                       "M001, M020, M025, M030, M990, 9001, 9900, 9990, 9999"));
    connect(Sequencia1, &QAction::triggered, this, &TForm1::Sequencia_Click);

    // Needs the fixed size set above. On a free area of 1920 by 1080 the centre (959, 539) less
    // the window's own centre (427, 317) puts the corner at (532, 222). Without a known screen the
    // window system chooses the place.
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());

    // Set before the callback is handed over, so that even a message sent at once finds its
    // window.
    janela_ativa = this;
    Define_Exibidor_Mensagem(&Recebe_Mensagem_Biblioteca);
}

TForm1::~TForm1() {
    // Only the current window gives up the callback. If a newer window has taken over
    // janela_ativa, destroying this one must not silence it.
    if (janela_ativa == this) {
        Define_Exibidor_Mensagem(nullptr);
        janela_ativa = nullptr;
    }
}

void TForm1::Monta_Painel_Lateral() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(Largura_Janela - Largura_Painel, 0, Largura_Painel, Altura_Janela);
    // A plain child widget does not paint its background by itself; without this the white set
    // below would not show.
    Panel1->setAutoFillBackground(true);
    QPalette branco = Panel1->palette();
    branco.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(branco);

    LabelVersao = Rotulo(Panel1, QStringLiteral("v1.00"), 8, 6, 60, 18);

    auto* imagem1 = new QLabel(Panel1);
    imagem1->setObjectName(QStringLiteral("Image1"));
    imagem1->setGeometry(18, 30, 240, 100);
    // The geometry is set first because the picture is painted at the label's own size, 240 by
    // 100, and so needs no scaling. The second picture depends on the same order.
    imagem1->setPixmap(Desenha_Logotipo_Tavrel(imagem1->size()));

    QFont prata = font();
    prata.setPointSize(13);
    prata.setBold(true);
    // Copied after the white was set, so the address labels differ from the panel in text colour
    // only.
    QPalette cor_prata = Panel1->palette();
    cor_prata.setColor(QPalette::WindowText, QColor(0xc0, 0xc0, 0xc0));
    // Each address sits 6 pixels under a picture: the first picture ends at 130 and its address
    // starts at 136, the second ends at 280 and its address starts at 286.
    for (auto [texto, y] : {std::pair{Endereco_Site_Curto, 136}, std::pair{Endereco_Loja_Curto, 286}}) {
        QLabel* endereco = Rotulo(Panel1, QString::fromUtf8(texto), 4, y, Largura_Painel - 8, 30);
        endereco->setAlignment(Qt::AlignCenter);
        endereco->setFont(prata);
        endereco->setPalette(cor_prata);
    }

    auto* imagem2 = new QLabel(Panel1);
    imagem2->setObjectName(QStringLiteral("Image2"));
    imagem2->setGeometry(18, 180, 240, 100);
    imagem2->setPixmap(Desenha_Logotipo_FCONT(imagem2->size()));

    GroupBox1 = new QGroupBox(QString::fromUtf8("Legenda dos botões:"), Panel1);
    GroupBox1->setGeometry(10, 340, Largura_Painel - 20, 112);
    LabelLegenda = new QLabel(QString::fromUtf8("Negrito.: Abertura ou enceramento do\n"
                                                "Arquivo digital\n"
                                                "\n"
                                                "Sublinhado.: Abertura ou enceramento de\n"
                                                "Blocos"));
    LabelLegenda->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont legenda = LabelLegenda->font();
    legenda.setPointSizeF(legenda.pointSizeF() * 0.9);
    LabelLegenda->setFont(legenda);
    // Built on the group box, the layout becomes its own, and addWidget makes the label, created
    // without a parent, a child of the box.
    auto* arranjo = new QVBoxLayout(GroupBox1);
    arranjo->setContentsMargins(8, 6, 6, 6);
    arranjo->addWidget(LabelLegenda);
}

void TForm1::Monta_Pagina_SPED(QWidget* pagina) {
    const QString nomes[] = {QStringLiteral("Edit1"), QStringLiteral("Edit2")};
    const QString rotulos[] = {QString::fromUtf8("Diretorio de Saída"), QString::fromUtf8("Diretório de Entrada:")};
    // Addresses of the member pointers, so that one loop can create both rows and still fill the
    // named members. The four arrays run in parallel: index 0 is the output directory and index 1
    // the input directory.
    QLineEdit** edicoes[] = {&Edit1, &Edit2};
    QToolButton** seletores[] = {&SpeedButton1, &SpeedButton2};
    for (int i = 0; i < 2; ++i) {
        const int y = 10 + i * 30;
        Rotulo(pagina, rotulos[i], 10, y + 3, 140, 18);
        auto* edicao = new QLineEdit(pagina);
        edicao->setObjectName(nomes[i]);
        edicao->setGeometry(150, y, 370, 23);
        *edicoes[i] = edicao;
        auto* seletor = new QToolButton(pagina);
        seletor->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        seletor->setGeometry(524, y, 23, 23);
        seletor->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        seletor->setAutoRaise(true);
        // Captures the edit box pointer by value, so each selector keeps writing to its own row
        // after the loop variable is gone.
        connect(seletor, &QToolButton::clicked, this, [this, edicao] { Escolhe_Diretorio(edicao); });
        *seletores[i] = seletor;
    }

    LabelNota = Rotulo(pagina,
                       QString::fromUtf8("No diretório de saida serão criadoss os arquivos da dll  contendo as "
                                         "informações da geração do FCONT;\n"
                                         "No diretório de entrada devem estar disponivel o arquivo MUNICIPIO.res;\n"
                                         "Deve haver permissão de escrita de leitura nestes diretórios para todos "
                                         "os usuários."),
                       10, 70, 550, 48);
    QFont miuda = LabelNota->font();
    miuda.setPointSizeF(miuda.pointSizeF() * 0.85);
    LabelNota->setFont(miuda);

    PageControl2 = new QTabWidget(pagina);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->setGeometry(4, 124, 556, 436);
    for (const char* nome : {"Bloco 0", "Bloco I", "Bloco J", "Bloco M", "Bloco 9", "Funções Adicionais"})
        PageControl2->addTab(new QWidget, QString::fromUtf8(nome));
    // Both builders ask PageControl2 for its pages by index, so the tabs must already have been
    // added; a missing page would come back null.
    Monta_Botoes_Registro();
    Monta_Botoes_Funcoes(PageControl2->widget(Funcoes_Adicionais));
    PageControl2->setCurrentIndex(0);

    // The ampersand makes "r" the keyboard shortcut and is not displayed.
    BtnSair = new QPushButton(QStringLiteral("Sai&r"), pagina);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    QFont negrito = BtnSair->font();
    negrito.setBold(true);
    BtnSair->setFont(negrito);
    BtnSair->setGeometry(470, 566, 90, 27);
    BtnSair->raise();
    // With Qt's default setting, closing the last visible window also ends the event loop in main.
    connect(BtnSair, &QPushButton::clicked, this, &QWidget::close);
}

void TForm1::Monta_Botoes_Registro() {
    // Five buttons a column, in file order, so each page reads like the file it writes.
    int posicao_na_pagina[Funcoes_Adicionais] = {};
    for (const Registro_Botao& registro : Registros) {
        QWidget* pagina = PageControl2->widget(registro.pagina);
        // Counts separately for each page, so the table may mix pages and every page still fills
        // from its first place.
        const int posicao = posicao_na_pagina[registro.pagina]++;
        auto* botao = new QPushButton(QString::fromUtf8(registro.legenda), pagina);
        botao->setObjectName(QString::fromUtf8(registro.legenda).remove(QLatin1Char(' ')));
        botao->setFixedSize(Largura_Botao_Registro, Altura_Botao_Registro);
        botao->move(24 + (posicao / 5) * 140, 20 + (posicao % 5) * 40);
        if (registro.estilo != Estilo::Normal) {
            QFont tipo = botao->font();
            tipo.setBold(registro.estilo == Estilo::Negrito);
            tipo.setUnderline(registro.estilo == Estilo::Sublinhado);
            botao->setFont(tipo);
        }
        if (registro.dica)
            botao->setToolTip(QString::fromUtf8(registro.dica));
        // Entries without a call are left unconnected here and get their handlers after the loop.
        // Giving one of them a call as well would make a single click send the register twice.
        if (registro.chamada) {
            auto chamada = registro.chamada;
            // The library is called at each click, not while the window is built. The button goes
            // along so that an error message can name the register.
            connect(botao, &QPushButton::clicked, this, [this, botao, chamada] { Trata_SPEDFCONT_Int(botao, chamada()); });
        }
        Botoes_Registro.push_back(botao);
    }
    // Works only after the loop has filled Botoes_Registro. These two captions must stay in the
    // table: Botao would return null without them, and nothing would be connected.
    connect(Botao(QStringLiteral("Registro 0000")), &QPushButton::clicked, this, &TForm1::Registro0000_Click);
    connect(Botao(QStringLiteral("Registro 9999")), &QPushButton::clicked, this, &TForm1::Registro9999_Click);
}

void TForm1::Monta_Botoes_Funcoes(QWidget* pagina) {
    // A half-open range of table entries and the x of its buttons, which lets two tables of any
    // length share the loop below.
    struct Coluna {
        const Funcao_Botao* inicio;
        const Funcao_Botao* fim;
        int x;
    };
    const Coluna colunas[] = {{std::begin(Funcoes_Esquerda), std::end(Funcoes_Esquerda), 40},
                              {std::begin(Funcoes_Direita), std::end(Funcoes_Direita), 296}};
    for (const Coluna& coluna : colunas) {
        int linha = 0;
        for (const Funcao_Botao* funcao = coluna.inicio; funcao != coluna.fim; ++funcao, ++linha) {
            auto* botao = new QPushButton(QString::fromUtf8(funcao->legenda), pagina);
            // Rows are 33 pixels apart and buttons 25 high, leaving gaps of 8. The eleventh and
            // last row of either column starts at 12 + 10 * 33 = 342.
            botao->setGeometry(coluna.x, 12 + linha * 33, 210, 25);
            if (funcao->dica)
                botao->setToolTip(QString::fromUtf8(funcao->dica));
            if (funcao->chamada) {
                // The captured pointer leads into a constant table that lasts as long as the
                // program, so it is still good at any later click.
                connect(botao, &QPushButton::clicked, this, [this, funcao] {
                    const bool valido = funcao->chamada() != 0;
                    Mostra(QString::fromUtf8(funcao->titulo),
                           QString::fromUtf8(valido ? funcao->valido : funcao->invalido));
                });
            } else {
                // There is no verdict to give here, so the number returned by the library is shown
                // as it comes.
                connect(botao, &QPushButton::clicked, this,
                        [this] { Mostra(Titulo_Programa, QString::number(Info_Versao())); });
            }
            // Listed as well, so Botao finds these buttons too, after the register buttons.
            Botoes_Funcoes.push_back(botao);
        }
    }
}

// A vertical layout places everything on this page, unlike the fixed coordinates of the other one,
// so the wrapped paragraph can take the height its font needs.
void TForm1::Monta_Pagina_Compra(QWidget* pagina) {
    auto* arranjo = new QVBoxLayout(pagina);
    arranjo->setContentsMargins(20, 16, 20, 16);
    arranjo->setSpacing(8);

    auto* logotipo = new QLabel(pagina);
    logotipo->setFixedSize(240, 100);
    logotipo->setPixmap(Desenha_Logotipo_Tavrel(logotipo->size()));
    arranjo->addWidget(logotipo);

    auto* titulo = new QLabel(QString::fromUtf8("Como adquirir a biblioteca Tavrel"), pagina);
    QFont grande = titulo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    grande.setBold(true);
    titulo->setFont(grande);
    arranjo->addWidget(titulo);

    auto* texto = new QLabel(
        QString::fromUtf8(
            "Este programa chama cada função da biblioteca Tavrel com valores de exemplo fixos. "
            "Para gerar o SPED FCONT a partir do seu próprio sistema contábil ou ERP, adquira uma "
            "licença de uso da biblioteca.\n\n"
            "A licença inclui:\n"
            "  •  a biblioteca para Windows (Tavrel.dll) e para Linux (libTavrel.so);\n"
            "  •  o cabeçalho Tavrel.h e o código-fonte deste programa de demonstração;\n"
            "  •  as atualizações do leiaute do FCONT durante um ano;\n"
            "  •  suporte técnico por e-mail.\n\n"
            "Para comprar ou tirar dúvidas, visite a nossa página:"),
        pagina);
    texto->setWordWrap(true);
    arranjo->addWidget(texto);

    QFont sublinhado = font();
    sublinhado.setUnderline(true);
    QPalette azul = pagina->palette();
    azul.setColor(QPalette::WindowText, QColor(0x1f, 0x4e, 0x9a));
    // Captures by reference the fonts, palette and layout of this function, so it may be used only
    // while the function runs. The labels it returns belong to the page and outlive it.
    auto endereco = [&](const char* legenda) {
        auto* rotulo = new TLinkLabel(QString::fromUtf8(legenda), pagina);
        rotulo->setFont(sublinhado);
        rotulo->setPalette(azul);
        rotulo->setCursor(Qt::PointingHandCursor);
        arranjo->addWidget(rotulo, 0, Qt::AlignLeft);
        // The indent is part of the label's own rectangle, so a click on those 20 pixels counts as
        // a click on the link.
        rotulo->setContentsMargins(20, 0, 0, 0);
        return rotulo;
    };

    LabelSite = endereco(Endereco_Site);
    LabelSite->setObjectName(QStringLiteral("LabelSite"));
    connect(LabelSite, &TLinkLabel::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromUtf8(Endereco_Site))); });

    arranjo->addSpacing(8);
    arranjo->addWidget(new QLabel(QString::fromUtf8("ou escreva para o nosso setor de vendas:"), pagina));

    LabelEmail = endereco(Endereco_Email);
    LabelEmail->setObjectName(QStringLiteral("LabelEmail"));
    connect(LabelEmail, &TLinkLabel::clicked, this, [] {
        QUrl mensagem(QStringLiteral("mailto:") + QString::fromUtf8(Endereco_Email));
        // The query object keeps subject and body as separate items, and their spaces, accents and
        // line breaks are encoded when the address is handed to the mail program.
        QUrlQuery campos;
        campos.addQueryItem(QStringLiteral("subject"), QString::fromUtf8(Assunto_Email));
        campos.addQueryItem(QStringLiteral("body"), QString::fromUtf8(Corpo_Email));
        mensagem.setQuery(campos);
        QDesktopServices::openUrl(mensagem);
    });
    // Takes up the spare height at the bottom; otherwise the layout would spread it among the
    // labels.
    arranjo->addStretch(1);
}

// Compares the displayed caption exactly, going through the register buttons and then the function
// buttons, and returns the first match or null. Translating or rewording a caption therefore
// breaks each lookup that still uses the old text.
QPushButton* TForm1::Botao(const QString& legenda) const {
    for (const auto* lista : {&Botoes_Registro, &Botoes_Funcoes})
        for (QPushButton* botao : *lista)
            if (botao->text() == legenda)
                return botao;
    return nullptr;
}

// Common way out for the window's own messages. With no presenter set, the message is dropped and
// the caller goes on.
void TForm1::Mostra(const QString& titulo, const QString& texto, QMessageBox::Icon icone) {
    if (Exibe_Mensagem)
        Exibe_Mensagem(titulo, texto, icone);
}

// Turns a register's return code into what the user sees. The codes of Inicia_SPEDFCONT have
// another meaning and are handled in Registro0000_Click, not here.
void TForm1::Trata_SPEDFCONT_Int(QAbstractButton* controle, int retorno) {
    switch (retorno) {
    case -1:
        // Names the register by its caption and sends the user to the directory now in Edit1, for
        // example "Erro na chamada do Registro I050, verifique o erro em C:\".
        Mostra(Titulo_Programa, QString::fromUtf8("Erro na chamada do ") + controle->text() +
                                    QString::fromUtf8(", verifique o erro em ") + Edit1->text());
        break;
    // Success stays silent, so a complete sequence is not stopped by a box for each register.
    case 0:
        break;
    default:
        Mostra(Titulo_Programa, QString::fromUtf8("Retorno desconhecido"));
        break;
    }
}

// The program's folder, where the build puts the municipality list; an installed program finds it
// in the data folder instead (../share/tavrel from bin/).
QString TForm1::Diretorio_Entrada_Inicial() {
    const QDir programa(QCoreApplication::applicationDirPath());
    const QString lista = QStringLiteral("municipio.res");
    // The list beside the program wins over an installed one, so a built copy uses its own file
    // even where another is installed.
    if (!programa.exists(lista)) {
        const QDir instalada(programa.filePath(QStringLiteral(DEMO_DADOS_INSTALADOS)));
        // cleanPath resolves the step upwards: /usr/bin/../share/tavrel is shown as
        // /usr/share/tavrel.
        if (instalada.exists(lista)) return QDir::toNativeSeparators(QDir::cleanPath(instalada.path()));
    }
    // Also reached when neither folder has the list, so the field is filled in any case and the
    // user can correct it.
    return QDir::toNativeSeparators(programa.path());
}

// The root of the file system that holds the program: the drive on Windows, the mount point
// elsewhere, always with its trailing separator.
QString TForm1::Diretorio_Saida_Inicial() {
    const QStorageInfo volume(QCoreApplication::applicationDirPath());
    // If the volume cannot be determined, the system's root directory takes its place, so the
    // result is not empty.
    QString raiz = volume.isValid() && !volume.rootPath().isEmpty() ? volume.rootPath() : QDir::rootPath();
    // Qt uses "/" internally on Windows too, so the test comes before the conversion: "C:/" stays
    // as it is and becomes "C:\", while "/home" becomes "/home/".
    if (!raiz.endsWith(QLatin1Char('/')))
        raiz += QLatin1Char('/');
    return QDir::toNativeSeparators(raiz);
}

void TForm1::showEvent(QShowEvent* evento) {
    // Only when the program shows the window, not when the user restores it.
    if (!evento->spontaneous()) {
        // Hiding the window and showing it again from code also passes here and replaces whatever
        // was typed in both fields.
        Edit1->setText(Diretorio_Saida_Inicial());
        Edit2->setText(Diretorio_Entrada_Inicial());
    }
    QWidget::showEvent(evento);
}

void TForm1::contextMenuEvent(QContextMenuEvent* evento) {
    // The menu is placed in screen coordinates, hence the global position. The edit boxes answer
    // this event with their own menu, so a right click on them does not open this one.
    PopupMenu1->exec(evento->globalPos());
}

void TForm1::Escolhe_Diretorio(QLineEdit* destino) {
    // The user picks a file and only its folder is kept: choosing C:\dados\municipio.res fills in
    // C:\dados. The dialog opens at the initial input directory for both fields, whatever they
    // hold, and cancelling leaves the field unchanged.
    const QString arquivo = Escolhe_Arquivo ? Escolhe_Arquivo(this, Diretorio_Entrada_Inicial()) : QString();
    if (!arquivo.isEmpty())
        destino->setText(QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath()));
}

void TForm1::Registro0000_Click() {
    // The run starts here. A start the library refuses, because a run is active (-1) or a check
    // failed (-2, after the library's own message), is said so, but the register is still sent, so
    // the library reports its own refusal: of a second 0000, or of a register without a run.
    const int inicio = Inicia_SPEDFCONT(L1(Edit1->text()), L1(Edit2->text()));
    // Only these two codes are reported here; any other result goes on to the register without a
    // box.
    if (inicio == -1 || inicio == -2)
        Mostra(QString::fromUtf8("Atenção"), QString::fromUtf8("Erro durante chamada da função Inicia_SPEDFCONT."),
               QMessageBox::Critical);
    const int retorno = Registro0000(L1("01/01/2011"), L1("31/12/2011"), L1("Nome empresarial"), L1(CNPJ_Exemplo),
                                     L1("BA"), L1(Inscricao_Estadual_Exemplo), L1("2927408"),
                                     L1(Inscricao_Municipal_Exemplo), L1("1"), L1("1"));
    // Since the register is sent after a refused start too, one click can bring up two boxes, the
    // one above and this one.
    Trata_SPEDFCONT_Int(Botao(QStringLiteral("Registro 0000")), retorno);
}

void TForm1::Registro9999_Click() {
    // The run ends whatever the last register's fate, so the files are complete for inspection.
    Trata_SPEDFCONT_Int(Botao(QStringLiteral("Registro 9999")), Registro9999());
    // Must follow the register, which still belongs to the run, and come before the message, which
    // sends the user to look at the finished files.
    Finaliza_SPEDFCONT();
    Mostra(Titulo_Programa, QString::fromUtf8("Verifique os arquivo de saída em ") + Edit1->text());
}

// click() runs the connected handler before it returns, so each register, with any box it raises,
// is finished before the next one is sent. An error does not stop the run: the remaining buttons
// are still pressed. Buttons on hidden tabs respond as well, and a caption that no button has is
// skipped.
void TForm1::Sequencia_Click() {
    for (const char* legenda : Sequencia)
        if (QPushButton* botao = Botao(QString::fromUtf8(legenda)))
            botao->click();
}
