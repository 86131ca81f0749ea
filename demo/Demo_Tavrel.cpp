// Demo_Tavrel: shows a host developer how to drive the Tavrel library, one button per export.
#include "Traducao.h"
#include "Unit1.h"

#include "Tavrel.h"

#include <QApplication>
#include <QtGlobal>

// vCod_Leiaute has no button, yet the program binds it with the others: a library without it is
// not the one this program demonstrates, and the loader refuses to start the program.
[[gnu::used]] static unsigned char(TAVREL_CALL* const Vinculo_Sem_Botao)(Tavrel_Texto) = &vCod_Leiaute;

int main(int argc, char* argv[]) {
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(TForm1::Titulo_Programa);
    if (!Instala_Traducao_Qt())
        qWarning("Demo_Tavrel: tradução do Qt para o português (qtbase_pt_BR.qm) não encontrada; "
                 "o diálogo de arquivos e os menus das caixas de texto ficam em inglês");
    TForm1 Form1;
    Form1.show();
    return aplicacao.exec();
}
