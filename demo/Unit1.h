// The demonstration window: one button per library export, fixed sample values, every answer shown
// in a modal box. The run itself lives in the library; the window only drives it.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

// A label that reacts to a click, for the addresses of the purchase page.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Every box the window shows passes through here, library messages included, so that a host
    // embedding the window (or a test) can watch and answer them without a real modal loop.
    using Exibidor = std::function<void(const QString& titulo, const QString& texto, QMessageBox::Icon icone)>;
    // The system's file-open dialog; answers the chosen file, or an empty text when cancelled.
    using Seletor_Arquivo = std::function<QString(QWidget* pai, const QString& diretorio_inicial)>;

    explicit TForm1(QWidget* pai = nullptr);
    ~TForm1() override;

    // Reports the result of a library call made by a button: -1 names the button and the output
    // directory, 0 is silent, anything else is unexpected.
    void Trata_SPEDFCONT_Int(QAbstractButton* controle, int retorno);

    // Start values of the two directories, taken from the program's own location.
    static QString Diretorio_Saida_Inicial();
    static QString Diretorio_Entrada_Inicial();

    // The caption of the plain boxes.
    static const QString Titulo_Programa;

    Exibidor Exibe_Mensagem;
    Seletor_Arquivo Escolhe_Arquivo;

    // Controls that a host developer reading this example (and the tests) will want to reach.
    QLineEdit* Edit1 = nullptr;  // output directory
    QLineEdit* Edit2 = nullptr;  // input directory
    QToolButton* SpeedButton1 = nullptr;  // picker of Edit1
    QToolButton* SpeedButton2 = nullptr;  // picker of Edit2
    QTabWidget* PageControl1 = nullptr;  // "SPED" / "Como Comprar?"
    QTabWidget* PageControl2 = nullptr;  // the blocks and the additional functions
    QWidget* Panel1 = nullptr;  // the white side panel
    QLabel* LabelVersao = nullptr;
    QGroupBox* GroupBox1 = nullptr;  // button legend
    QLabel* LabelLegenda = nullptr;
    QLabel* LabelNota = nullptr;
    QPushButton* BtnSair = nullptr;
    TLinkLabel* LabelSite = nullptr;
    TLinkLabel* LabelEmail = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Sequencia1 = nullptr;

    // Register buttons in file order, validator buttons in the order of their page.
    std::vector<QPushButton*> Botoes_Registro;
    std::vector<QPushButton*> Botoes_Funcoes;

    QPushButton* Botao(const QString& legenda) const;

protected:
    void showEvent(QShowEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;

private:
    void Mostra(const QString& titulo, const QString& texto, QMessageBox::Icon icone = QMessageBox::NoIcon);
    void Monta_Painel_Lateral();
    void Monta_Pagina_SPED(QWidget* pagina);
    void Monta_Pagina_Compra(QWidget* pagina);
    void Monta_Botoes_Registro();
    void Monta_Botoes_Funcoes(QWidget* pagina);
    void Escolhe_Diretorio(QLineEdit* destino);
    void Registro0000_Click();
    void Registro9999_Click();
    void Sequencia_Click();
};
