/* The README's C host, built against an installed Tavrel through pkg-config and through
 * find_package(Tavrel): a file whose blocks I, J and M hold no data, every call accepted.
 *   hospedeiro [SAIDA [DADOS]]   defaults: /tmp/fcont, and the installed list (TAVREL_DADOS) */
#include <stdio.h>

#include "Tavrel.h"

#ifndef TAVREL_DADOS
#define TAVREL_DADOS "/usr/share/tavrel"
#endif

static void TAVREL_CALL mostra(const char *texto) { fprintf(stderr, "Tavrel: %s\n", texto); }

int main(int argc, char **argv) {
    const char *saida = argc > 1 ? argv[1] : "/tmp/fcont";
    const char *dados = argc > 2 ? argv[2] : TAVREL_DADOS;
    int recusados = 0;

    Define_Exibidor_Mensagem(mostra);
    if (Inicia_SPEDFCONT(saida, dados) != 0) return 2;
    recusados += Registro0000("01/01/2011", "31/12/2011", "Nome empresarial", "11222333000181", "BA", "",
                              "2927408", "", "1", "1") != 0;
    recusados += RegistroI001("1") != 0;
    recusados += RegistroI990() != 0;
    recusados += RegistroJ001("1") != 0;
    recusados += RegistroJ990() != 0;
    recusados += RegistroM001("1") != 0;
    recusados += RegistroM990() != 0;
    recusados += Registro9001("0") != 0;
    recusados += Registro9900() != 0;
    recusados += Registro9990() != 0;
    recusados += Registro9999() != 0;
    Finaliza_SPEDFCONT();

    printf("Tavrel %d: %d registros recusados\n", Info_Versao(), recusados);
    return recusados == 0 ? 0 : 1;
}
