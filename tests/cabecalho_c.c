/* A C host: includes the public header, calls every export once and checks what a C program can
 * see of a run. Arguments: output directory, input directory (holding municipio.res). */
#include <stdio.h>
#include <string.h>

#include "Tavrel.h"

static int mensagens = 0;

static void TAVREL_CALL conta_mensagem(const char *texto) {
    (void)texto;
    ++mensagens;
}

#define CONFERE(condicao)                                                   \
    do {                                                                    \
        if (!(condicao)) {                                                  \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condicao); \
            ++falhas;                                                       \
        }                                                                   \
    } while (0)

int main(int argc, char **argv) {
    int falhas = 0;
    const char *e = "";
    char m155_ok = 0;
    int iniciou = 0;
    if (argc < 3) return 2;

    Define_Exibidor_Mensagem(conta_mensagem);
    CONFERE(Info_Versao() == 100);
    /* The header's version is the project's (CMake's PROJECT_VERSION), and the library's is the header's. */
    CONFERE(strcmp(TAVREL_VERSAO, VERSAO_DO_PROJETO) == 0);
    CONFERE(TAVREL_VERSAO_MAIOR == MAIOR_DO_PROJETO && TAVREL_VERSAO_MENOR == MENOR_DO_PROJETO &&
            TAVREL_VERSAO_CORRECAO == CORRECAO_DO_PROJETO);
    CONFERE(strcmp(Tavrel_Versao(), TAVREL_VERSAO) == 0);
    CONFERE(Ultima_Recusa(NULL, 0) == 0); /* no run */
    CONFERE(RegistroI001("0") == -1 && mensagens == 1);
    CONFERE(Define_Modo_Continuo(1) == 0); /* this host's run holds its files open */
    iniciou = Inicia_SPEDFCONT(argv[1], argv[2]) == 0;
    CONFERE(iniciou);
    CONFERE(Define_Modo_Continuo(0) == (iniciou ? -1 : 0));
    /* The directory may not exist yet: the start then fails with a message, and the rest still runs. */

    CONFERE(Registro0000("01/01/2011", "31/12/2011", "Nome", e, "BA", e, "2927408", e, "1", "1") == 0 || mensagens > 1);
    CONFERE(RegistroI001("0") >= -1);
    CONFERE(RegistroI050("01012010", "01", "S", "1", "1", e, "Ativo") >= -1);
    CONFERE(RegistroI051("10", e, "1") >= -1);
    CONFERE(RegistroI075("1", "H") >= -1);
    CONFERE(RegistroI100("01012010", "1", "C") >= -1);
    CONFERE(RegistroI150("01/01/2011", "31/12/2011") >= -1);
    CONFERE(RegistroI155("1", e, "0", "D", "0", "0", "0", "D") >= -1);
    CONFERE(RegistroI156("1", "0", "0") >= -1);
    CONFERE(RegistroI200("1", "01/01/2011", "1", "X") >= -1);
    CONFERE(RegistroI250("1", e, "1", "D", e, e, e, e) >= -1);
    CONFERE(RegistroI256("1", "1", "D") >= -1);
    CONFERE(RegistroI350("31/12/2011") >= -1);
    CONFERE(RegistroI355("1", e, "1", "D") >= -1);
    CONFERE(RegistroI356("1", "1", "D") >= -1);
    CONFERE(RegistroI990() >= -1);
    CONFERE(RegistroJ001("0") >= -1);
    CONFERE(RegistroJ930("N", e, "Q", "900", e) >= -1);
    CONFERE(RegistroJ990() >= -1);
    CONFERE(RegistroM001("0") >= -1);
    CONFERE(RegistroM020("10", "0", e, e, e, "1", "A", "1", e, e) >= -1);
    CONFERE(RegistroM025("1", e, "1", "0", "D", "0", "C") >= -1);
    CONFERE(RegistroM030("A00", "1", "C") >= -1);
    m155_ok = RegistroM155("1", e, e, "0", "C", "0", "0", "0", "C", "0", "C", "0", "0", "0", "C", "0", "0", "0", "0",
                           "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "C", "0", "D") >= -1;
    CONFERE(m155_ok);
    CONFERE(RegistroM355("1", e, e, "0", "C", "0", "0", "0", "0", "0", "C") >= -1);
    CONFERE(RegistroM990() >= -1);
    CONFERE(Registro9001("0") >= -1);
    CONFERE(Registro9900() >= -1);
    CONFERE(Registro9990() >= -1);
    CONFERE(Registro9999() >= -1);
    if (RegistroI155("1", e, "0", "X", "0", "0", "0", "D") == -1 && iniciou) {
        /* Refused for its "X": the reason, whole and then cut to fit. */
        char motivos[512], curto[8];
        const int tamanho = Ultima_Recusa(NULL, 0);
        CONFERE(tamanho > 0 && Ultima_Recusa(motivos, (int)sizeof motivos) == tamanho);
        CONFERE(strlen(motivos) == (size_t)tamanho && strstr(motivos, "X") != NULL);
        CONFERE(Ultima_Recusa(curto, (int)sizeof curto) == tamanho && strlen(curto) == sizeof curto - 1);
    }
    Trata_SPEDFCONT("|FIM|");
    Finaliza_SPEDFCONT();

    CONFERE(vCNPJ("11222333000181") == 1 && vCPF("52998224725") == 1 && vInscEst(NULL, NULL) == 1);
    CONFERE(vUF("BA") == 1 && vCEP("41720020") == 1 && vCod_Leiaute("001") == 1 && vMovimento("0") == 1);
    CONFERE(vCod_Municipio("2927408|") == 0); /* no run active any more */
    CONFERE(vIND_SIT_ESP("1") && vIND_INI_PER("0") && vIND_LCTO("TR") && vIND_DC("D") && vCOD_ASSIN("900"));
    CONFERE(vQUALI_PJ("10") && vTIPO_ESCRIT("0") && vSit_Saldo_Escrituracao("E") && vIndicativo_Permissao("1"));
    CONFERE(vForma_Apuracao("A") && vIND_CTA("S") && vForma_Tributacao("1") && vIndicador_Situacao("C"));
    CONFERE(vIND_PER("A00") && vIndicador_Lucro("D") && vIND_MOV("1") && !vIND_MOV("2"));
    {
        /* The checker needs no run and shows nothing, whatever the file holds. */
        char arquivo[1024], relatorio[1024];
        const int antes = mensagens;
        snprintf(arquivo, sizeof arquivo, "%s/SPEDFCONT.txt", argv[1]);
        snprintf(relatorio, sizeof relatorio, "%s/verificacao.txt", argv[1]);
        CONFERE(Verifica_Arquivo(arquivo, argv[2], relatorio) >= -1);
        CONFERE(Verifica_Arquivo("", argv[2], relatorio) == -1);
        CONFERE(mensagens == antes);
    }
    Define_Exibidor_Mensagem(NULL);

    if (falhas == 0) printf("C host: every export reached\n");
    return falhas == 0 ? 0 : 1;
}
