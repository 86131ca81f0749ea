/*
 * A host of the library, written once for both systems: it loads the library at run time and binds
 * every export by name (LoadLibrary/GetProcAddress on Windows, dlopen/dlsym elsewhere), installs a
 * presenter that records the messages, and drives the runs that windows/testa.sh compares byte for
 * byte between Tavrel.dll under Wine and libTavrel.so.
 *
 *   hospedeiro BIBLIOTECA ENTRADA SAIDA
 *
 *   hospedeiro BIBLIOTECA ENTRADA SAIDA americano|exemplo|cheio
 *
 * ENTRADA holds municipio.res. SAIDA must hold the empty directories "exemplo", "exemplo_continuo",
 * "recusas" and "barra"; "ausente" must not exist. "exemplo_continuo" gets the complete example in
 * the continuous mode, its files held open for the run. Paths are given in the system's own form. With a fourth
 * argument the only run is one in SAIDA itself:
 *   americano  for a process whose regional settings are those of the United States (month
 *              first, decimal point);
 *   exemplo    the complete example, replacing the files an earlier run left there;
 *   cheio      SAIDA is a small file system (64 KiB) that the run fills up (see Disco_Cheio).
 * The exit status is the number of failed checks (0: all passed); each failure is printed on
 * standard error.
 *
 * Texts are Latin-1; accented letters are written as escapes so the file is the same in any editor.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Tavrel.h"

#if defined(_WIN32)
#include <windows.h>
#define SEP "\\"
typedef HMODULE Biblioteca;
static Biblioteca Carrega(const char *caminho) { return LoadLibraryA(caminho); }
static void *Simbolo(Biblioteca b, const char *nome) {
    FARPROC f = GetProcAddress(b, nome);
    void *p;
    memcpy(&p, &f, sizeof p);
    return p;
}
#else
#include <dlfcn.h>
#define SEP "/"
typedef void *Biblioteca;
static Biblioteca Carrega(const char *caminho) { return dlopen(caminho, RTLD_NOW | RTLD_LOCAL); }
static void *Simbolo(Biblioteca b, const char *nome) { return dlsym(b, nome); }
#endif

/* Every export of the library's list, bound by name. The pointer types come from the declarations in
 * Tavrel.h, so a call through them uses the header's argument count and calling convention. */
static struct {
#define TAVREL_ESCRITOR(nome, linha, argumentos, ...) __typeof__(&nome) nome;
#define TAVREL_VALIDADOR(nome, parametros, ordinal) __typeof__(&nome) nome;
#define TAVREL_CICLO(nome, resultado, parametros, ordinal) __typeof__(&nome) nome;
#define TAVREL_OUTRA(nome, resultado, parametros, ordinal) __typeof__(&nome) nome;
#include "../../library/exportacoes.def"
} T;

/* ---- checks ---------------------------------------------------------------------------------- */

static int falhas;

static void Falha(const char *contexto, const char *o_que) {
    fprintf(stderr, "FALHA [%s]: %s\n", contexto, o_que);
    ++falhas;
}

static const char *contexto = "";

static void Espera(int obtido, int esperado, const char *chamada) {
    if (obtido != esperado) {
        char texto[512];
        snprintf(texto, sizeof texto, "%s devolveu %d, esperado %d", chamada, obtido, esperado);
        Falha(contexto, texto);
    }
}

/* ---- the presenter --------------------------------------------------------------------------- */

#define MAX_MENSAGENS 16
static char mensagens[MAX_MENSAGENS][1024];
static int qtd_mensagens;

static void TAVREL_CALL Registra_Mensagem(const char *texto) {
    if (qtd_mensagens < MAX_MENSAGENS) {
        snprintf(mensagens[qtd_mensagens], sizeof mensagens[0], "%s", texto ? texto : "(nulo)");
    }
    ++qtd_mensagens;
}

/* The messages shown since the last call must be exactly these, in this order. */
static void Espera_Mensagens(const char *const *esperadas, int n, const char *depois_de) {
    int i;
    if (qtd_mensagens != n) {
        char texto[256];
        snprintf(texto, sizeof texto, "depois de %s: %d mensagens, esperadas %d", depois_de, qtd_mensagens, n);
        Falha(contexto, texto);
        for (i = 0; i < qtd_mensagens && i < MAX_MENSAGENS; ++i) fprintf(stderr, "  recebida: %s\n", mensagens[i]);
    } else {
        for (i = 0; i < n; ++i) {
            if (strcmp(mensagens[i], esperadas[i]) != 0) {
                Falha(contexto, "mensagem diferente");
                fprintf(stderr, "  recebida: %s\n  esperada: %s\n", mensagens[i], esperadas[i]);
            }
        }
    }
    qtd_mensagens = 0;
}
#define SEM_MENSAGEM(depois_de) Espera_Mensagens(NULL, 0, depois_de)

static const char *Junta(char *destino, size_t tamanho, const char *a, const char *b, const char *c) {
    snprintf(destino, tamanho, "%s%s%s", a, b, c ? c : "");
    return destino;
}

#define MSG_INICIO "-0   Fun\xE7\xE3o Inicia_SPEDFCONT n\xE3o foi chamada antes de chamar uma fun\xE7\xE3o de registro"
#define MSG_SAIDA "Erro. Diret\xF3rio de sa\xED\x64\x61 informado inexistente. "
#define MSG_ENTRADA "Erro. Diret\xF3rio de entrada informado inexistente. "
#define MSG_MUNICIPIO "Erro. O arquivo de entrada MUNICIPIO.RES n\xE3o foi encontrado em "
#define MSG_ESCRITA "Erro ao tentar escrever no arquivo "

/* ---- the runs -------------------------------------------------------------------------------- */

/* Block M's closing, block 9 and the end of the run, as the example and the full disk end. */
static void Fecha_Execucao(void) {
    Espera(T.RegistroM990(), 0, "RegistroM990");
    Espera(T.Registro9001("0"), 0, "Registro9001");
    Espera(T.Registro9900(), 0, "Registro9900");
    Espera(T.Registro9990(), 0, "Registro9990");
    Espera(T.Registro9999(), 0, "Registro9999");
    T.Finaliza_SPEDFCONT();
}

/* Validators need no run (vCod_Municipio apart); each answers one byte. */
static void Validadores(void) {
    static const struct {
        const char *nome;
        unsigned char (TAVREL_CALL **funcao)(Tavrel_Texto);
        const char *valor;
        int esperado;
    } casos[] = {
        {"vIndicador_Lucro", &T.vIndicador_Lucro, "C", 1},   {"vIndicador_Lucro", &T.vIndicador_Lucro, "c", 0},
        {"vIND_PER", &T.vIND_PER, "A00|", 1},                 {"vIND_PER", &T.vIND_PER, " ", 0},
        {"vIndicador_Situacao", &T.vIndicador_Situacao, "D|", 1},
        {"vForma_Tributacao", &T.vForma_Tributacao, "5", 0}, {"vForma_Apuracao", &T.vForma_Apuracao, "T", 1},
        {"vIndicativo_Permissao", &T.vIndicativo_Permissao, "1", 1},
        {"vSit_Saldo_Escrituracao", &T.vSit_Saldo_Escrituracao, "R", 1},
        {"vTIPO_ESCRIT", &T.vTIPO_ESCRIT, "2", 0},           {"vQUALI_PJ", &T.vQUALI_PJ, "10|", 1},
        {"vCOD_ASSIN", &T.vCOD_ASSIN, "", 0},                 {"vIND_DC", &T.vIND_DC, " D", 0},
        {"vIND_LCTO", &T.vIND_LCTO, "TR|", 1},                {"vIND_LCTO", &T.vIND_LCTO, "E F", 0},
        {"vIND_INI_PER", &T.vIND_INI_PER, "3", 1},            {"vIND_SIT_ESP", &T.vIND_SIT_ESP, "12", 1},
        {"vIND_CTA", &T.vIND_CTA, "S", 1},                    {"vIND_MOV", &T.vIND_MOV, "x1", 1},
        {"vIND_MOV", &T.vIND_MOV, ",1", 0},                   {"vCNPJ", &T.vCNPJ, "11222333000181|", 1},
        {"vCNPJ", &T.vCNPJ, "11222333000182", 0},             {"vCPF", &T.vCPF, "11144477735", 1},
        {"vCPF", &T.vCPF, "", 0},                             {"vUF", &T.vUF, "SP|", 1},
        {"vUF", &T.vUF, "SPX", 0},                            {"vCEP", &T.vCEP, "01000001", 1},
        {"vCEP", &T.vCEP, "01000000", 0},                     {"vMovimento", &T.vMovimento, " 0", 0},
        {"vCod_Leiaute", &T.vCod_Leiaute, "005|", 1},         {"vCod_Leiaute", &T.vCod_Leiaute, "006", 0},
    };
    size_t i;
    contexto = "validadores";
    for (i = 0; i < sizeof casos / sizeof casos[0]; ++i) {
        char chamada[128];
        snprintf(chamada, sizeof chamada, "%s(\"%s\")", casos[i].nome, casos[i].valor);
        Espera((*casos[i].funcao)(casos[i].valor), casos[i].esperado, chamada);
    }
    Espera(T.vInscEst("", ""), 1, "vInscEst(\"\", \"\")");
    Espera(T.vInscEst("110.042.490.114|", "sp"), 1, "vInscEst(\"110.042.490.114|\", \"sp\")");
    Espera(T.vInscEst("110.042.490.115", "SP"), 0, "vInscEst(\"110.042.490.115\", \"SP\")");
    SEM_MENSAGEM("validadores");
}

/* Calls without a run: the start message, -1, nothing written. */
static void Sem_Execucao(void) {
    static const char *const inicio[] = {MSG_INICIO};
    contexto = "sem execucao";
    Espera(T.Info_Versao(), 100, "Info_Versao()");
    Espera(strcmp(T.Tavrel_Versao(), TAVREL_VERSAO), 0, "Tavrel_Versao()");
    Espera(T.Ultima_Recusa(NULL, 0), 0, "Ultima_Recusa sem execucao");
    Espera(T.RegistroI001("0"), -1, "RegistroI001");
    Espera_Mensagens(inicio, 1, "RegistroI001");
    T.Finaliza_SPEDFCONT();
    SEM_MENSAGEM("Finaliza_SPEDFCONT");
    Espera(T.vCod_Municipio("2927408|"), 0, "vCod_Municipio sem execucao");
    Espera_Mensagens(inicio, 1, "vCod_Municipio");
}

/* The complete file of forty lines: every call is accepted and nothing is shown. */
static void Exemplo(const char *saida, const char *entrada) {
    contexto = "exemplo";
    Espera(T.Inicia_SPEDFCONT(saida, entrada), 0, "Inicia_SPEDFCONT");
    Espera(T.vCod_Municipio("2927408|"), 1, "vCod_Municipio(\"2927408|\")");
    Espera(T.Registro0000("01/01/2011", "31/12/2011", "Empresa Exemplo Ltda", "11.222.333/0001-81", "BA", "",
                          "2927408", "", "1", "1"),
           0, "Registro0000");
    Espera(T.RegistroI001("0"), 0, "RegistroI001");
    Espera(T.RegistroI050("01012011", "01", "S", "1", "1", "", "Ativo"), 0, "RegistroI050 1");
    Espera(T.RegistroI050("01012011", "01", "A", "2", "11", "1", "Caixa"), 0, "RegistroI050 2");
    Espera(T.RegistroI051("10", "", "1.01.01.01.00"), 0, "RegistroI051 1");
    Espera(T.RegistroI051("10", "", "1.01.01.02.00"), 0, "RegistroI051 2");
    Espera(T.RegistroI150("01/01/2011", "31/12/2011"), 0, "RegistroI150");
    Espera(T.RegistroI155("11", "", "1.000,00", "D", "500,00", "200,00", "1.300,00", "D"), 0, "RegistroI155 1");
    Espera(T.RegistroI155("1", "", "1.000,00", "D", "500,00", "200,00", "1.300,00", "D"), 0, "RegistroI155 2");
    Espera(T.RegistroI990(), 0, "RegistroI990");
    Espera(T.RegistroJ001("0"), 0, "RegistroJ001");
    Espera(T.RegistroJ930("Fulano de Tal", "111.444.777-35", "Contador", "900", "1SP123456"), 0, "RegistroJ930");
    Espera(T.RegistroJ990(), 0, "RegistroJ990");
    Espera(T.RegistroM001("0"), 0, "RegistroM001");
    Espera(T.RegistroM020("10", "0", "", "", "", "0", "A", "1", "", ""), 0, "RegistroM020");
    Espera(T.RegistroM025("11", "", "1.01.01.01.00", "1.300,00", "D", "1.300,00", "D"), 0, "RegistroM025");
    Espera(T.RegistroM030("A00", "2.500,00", "C"), 0, "RegistroM030");
    Fecha_Execucao();
    SEM_MENSAGEM("exemplo");
}

/* The checker on the example's file, outside any run: its two errors are the I155 of the synthetic
 * account "1" and the second I051 of one account without a cost centre (an account mapped to two
 * referential accounts names the cost centre of each); a report path that is the file itself in
 * another spelling is refused and leaves it whole; a file that is not there answers -1. None shows a
 * message. */
static void Verificacao(const char *saida, const char *entrada) {
    char arquivo[1024], relatorio[1024], o_proprio[1024];
    contexto = "verificacao";
    Junta(arquivo, sizeof arquivo, saida, SEP "exemplo" SEP "SPEDFCONT.txt", NULL);
    Junta(relatorio, sizeof relatorio, saida, SEP "verificacao.txt", NULL);
    Junta(o_proprio, sizeof o_proprio, saida, SEP "exemplo" SEP "." SEP "SPEDFCONT.txt", NULL);
    Espera(T.Verifica_Arquivo(arquivo, entrada, relatorio), 2, "Verifica_Arquivo(exemplo)");
    Espera(T.Verifica_Arquivo(arquivo, entrada, o_proprio), -1, "Verifica_Arquivo(relatorio no proprio arquivo)");
    Espera(T.Verifica_Arquivo(arquivo, entrada, relatorio), 2, "Verifica_Arquivo(exemplo depois da recusa)");
    Junta(arquivo, sizeof arquivo, saida, SEP "nao_existe.txt", NULL);
    Espera(T.Verifica_Arquivo(arquivo, entrada, relatorio), -1, "Verifica_Arquivo(nao_existe.txt)");
    SEM_MENSAGEM("Verifica_Arquivo");
}

/* A first run leaves the three files behind; the second replaces them and mixes written, observed
 * and refused registers of every shape of argument list. RegistroI256 is called through the
 * pointer bound by ordinal 20 on Windows. */
static void Recusas(const char *saida, const char *entrada, __typeof__(&RegistroI256) i256) {
    static const char *const vazio33[33] = {0};
    char nome_longo[301];
    const char *const *v = vazio33;

    contexto = "recusas, primeira execucao";
    Espera(T.Inicia_SPEDFCONT(saida, entrada), 0, "Inicia_SPEDFCONT");
    Espera(T.RegistroI001("2"), -1, "RegistroI001(\"2\")");
    T.Trata_SPEDFCONT("|linha do hospedeiro|");
    T.Finaliza_SPEDFCONT();
    SEM_MENSAGEM("primeira execucao");

    contexto = "recusas, segunda execucao";
    memset(nome_longo, 'N', 300);
    nome_longo[300] = '\0';
    Espera(T.Inicia_SPEDFCONT(saida, entrada), 0, "Inicia_SPEDFCONT");
    Espera(T.Inicia_SPEDFCONT(saida, entrada), -1, "Inicia_SPEDFCONT repetido");
    Espera(T.Registro0000("01/01/2011 08:30", "31/12/2011 23:59", nome_longo, "11222333000182", "XX", "", "2927409",
                          "", "5", ""),
           -1, "Registro0000 invalido");
    Espera(T.Registro0000("01/01/2011 08:30", "31/12/2011 23:59", nome_longo, "", "sp", "", "", "", "", "0"), 0,
           "Registro0000 com nome longo");
    Espera(T.Registro0000("01/01/2011", "31/12/2011", "Outra", "", "", "", "", "", "", "0"), -1,
           "Registro0000 repetido");
    Espera(T.RegistroI001("10"), 0, "RegistroI001(\"10\")");
    Espera(T.RegistroI050("01/01/2010", "01", "X", "1", "1", "", "Ativo"), -1, "RegistroI050 tipo X");
    {
        /* Its reason, cut to fit the buffer. */
        char motivo[8];
        const int n = T.Ultima_Recusa(NULL, 0);
        Espera(n > 7 && T.Ultima_Recusa(motivo, (int)sizeof motivo) == n && strlen(motivo) == 7, 1,
               "Ultima_Recusa(RegistroI050 tipo X)");
    }
    Espera(T.RegistroI075("H1", "Hist\xF3rico com acentua\xE7\xE3o & \"aspas\"!"), 0, "RegistroI075");
    Espera(T.RegistroI100("", "CC1", "Centro"), -1, "RegistroI100 sem data");
    Espera(T.RegistroI150("12/31/2011", "01/01/2012"), -1, "RegistroI150 mes 31");
    Espera(T.RegistroI155("1", "", "0,00", "d", "0,00", "0,00", "0,00", "X"), -1, "RegistroI155 d X");
    Espera(T.RegistroI156("01", "10", "12"), 0, "RegistroI156");
    Espera(T.RegistroI200("L1", "15/06/2011", "R$ -1.234,56", "TR"), 0, "RegistroI200");
    Espera(T.RegistroI250("1", "12a", "1.234,56", "D", "doc", "H1", "compl", "P1"), 0, "RegistroI250");
    Espera(i256("1.01", "1.234,56", "C"), 0, "RegistroI256 pela ordinal 20");
    Espera(i256("1.01", "1.234,56", "c"), -1, "RegistroI256 com c");
    Espera(T.RegistroI350("31/02/2011"), -1, "RegistroI350 31/02");
    Espera(T.RegistroI355("3", "", "10,00", "D"), 0, "RegistroI355");
    Espera(T.RegistroI356("3.01", "10,00", ""), -1, "RegistroI356 sem indicador");
    Espera(T.RegistroI990(), 0, "RegistroI990");
    Espera(T.RegistroI990(), -1, "RegistroI990 repetido");
    Espera(T.RegistroJ001("x"), -1, "RegistroJ001(\"x\")");
    Espera(T.RegistroJ930("Fulano", "123.456.789-00", "Contador", "900", ""), -1, "RegistroJ930 CPF errado");
    Espera(T.RegistroM001("x1"), 0, "RegistroM001(\"x1\")");
    Espera(T.RegistroM020("", "", "R123456789012345678901234567890123456789012345678901", "", "Q", "", "",
                          "", "", ""),
           -1, "RegistroM020 vazio");
    Espera(T.RegistroM155(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13],
                          v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26],
                          v[27], v[28], v[29], v[30], v[31], v[32]),
           -1, "RegistroM155 vazio");
    Espera(T.RegistroM155("11", "", "1.01", "1,00", "D", "2,00", "3,00", "4,00", "C", "5,00", "D", "6,00", "7,00",
                          "8,00", "C", "9,00", "10,00", "11,00", "12,00", "13,00", "14,00", "15,00", "16,00", "17,00",
                          "18,00", "19,00", "20,00", "21,00", "22,00", "23,00", "D", "24,00", "C"),
           0, "RegistroM155");
    Espera(T.RegistroM355("3", "", "3.01", "1,00", "D", "2,00", "3,00", "4,00", "5,00", "6,00", "C"), 0,
           "RegistroM355");
    Espera(T.Registro9001("2"), -1, "Registro9001(\"2\")");
    Espera(T.Registro9900(), 0, "Registro9900");
    Espera(T.Registro9999(), 0, "Registro9999");
    Espera(T.Registro9999(), 0, "Registro9999 repetido");
    T.Finaliza_SPEDFCONT();
    T.Finaliza_SPEDFCONT();
    SEM_MENSAGEM("segunda execucao");
}

/* A directory text that already ends in the separator doubles it in every path, which the file
 * system accepts; a missing directory is reported with the separator the library appended. */
static void Diretorios(const char *base, const char *entrada) {
    char barra[1024], ausente[1024], arquivo[1024], esperada[4][1024];
    const char *lista[4];
    FILE *f;

    contexto = "diretorio terminado no separador";
    Junta(barra, sizeof barra, base, SEP "barra" SEP, NULL);
    Espera(T.Inicia_SPEDFCONT(barra, entrada), 0, "Inicia_SPEDFCONT");
    Espera(T.Registro0000("01/01/2011", "31/12/2011", "Barra", "", "BA", "", "2927408", "", "1", "1"), 0,
           "Registro0000");
    Espera(T.Registro9999(), 0, "Registro9999");
    T.Finaliza_SPEDFCONT();
    SEM_MENSAGEM("execucao");
    Junta(arquivo, sizeof arquivo, barra, "log.txt", NULL);
    f = fopen(arquivo, "rb");
    if (f == NULL) Falha(contexto, "log.txt nao foi criado no diretorio");
    else fclose(f);

    /* A start that fails answers -2 and leaves no run: writers get the no-run message. */
    contexto = "diretorio de saida ausente";
    Junta(ausente, sizeof ausente, base, SEP "ausente", NULL);
    Espera(T.Inicia_SPEDFCONT(ausente, entrada), -2, "Inicia_SPEDFCONT");
    lista[0] = Junta(esperada[0], sizeof esperada[0], MSG_SAIDA, ausente, SEP);
    Espera_Mensagens(lista, 1, "Inicia_SPEDFCONT");
    Espera(T.RegistroI001("10"), -1, "RegistroI001");
    lista[0] = MSG_INICIO;
    Espera_Mensagens(lista, 1, "RegistroI001");
    T.Finaliza_SPEDFCONT();
    SEM_MENSAGEM("Finaliza_SPEDFCONT");

    contexto = "diretorio de entrada ausente";
    Junta(arquivo, sizeof arquivo, entrada, SEP "ausente", NULL);
    Espera(T.Inicia_SPEDFCONT(barra, arquivo), -2, "Inicia_SPEDFCONT");
    lista[0] = Junta(esperada[0], sizeof esperada[0], MSG_ENTRADA, arquivo, SEP);
    Espera_Mensagens(lista, 1, "Inicia_SPEDFCONT");
    T.Finaliza_SPEDFCONT();

    contexto = "municipio.res ausente";
    Espera(T.Inicia_SPEDFCONT(barra, barra), -2, "Inicia_SPEDFCONT");
    lista[0] = Junta(esperada[0], sizeof esperada[0], MSG_MUNICIPIO, barra, SEP "municipio.res");
    Espera_Mensagens(lista, 1, "Inicia_SPEDFCONT");
    T.Finaliza_SPEDFCONT();

    contexto = "inicio depois de falhar";
    Espera(T.Inicia_SPEDFCONT(barra, entrada), 0, "Inicia_SPEDFCONT");
    T.Finaliza_SPEDFCONT();
}

/* Under United States settings dates are read month first and the shares carry a decimal point:
 * the library follows the user's settings rather than assuming Brazilian ones. */
static int Contem_Arquivo(const char *caminho, const char *trecho) {
    static char conteudo[65536];
    size_t n = 0;
    FILE *f = fopen(caminho, "rb");
    if (f != NULL) {
        n = fread(conteudo, 1, sizeof conteudo - 1, f);
        fclose(f);
    }
    conteudo[n] = '\0';
    return strstr(conteudo, trecho) != NULL;
}

static void Americano(const char *saida, const char *entrada) {
    char arquivo[1024];
    contexto = "configuracao americana";
    Espera(T.Inicia_SPEDFCONT(saida, entrada), 0, "Inicia_SPEDFCONT");
    Espera(T.RegistroI150("12/31/2011", "01/15/2012"), 0, "RegistroI150(\"12/31/2011\", \"01/15/2012\")");
    Espera(T.RegistroI350("31/12/2011"), -1, "RegistroI350(\"31/12/2011\")");
    T.Finaliza_SPEDFCONT();
    SEM_MENSAGEM("execucao");
    if (!Contem_Arquivo(Junta(arquivo, sizeof arquivo, saida, SEP "SPEDFCONT.txt", NULL), "|I150|31122011|15012012|\r\n"))
        Falha(contexto, "SPEDFCONT.txt sem a linha |I150|31122011|15012012|");
    if (!Contem_Arquivo(Junta(arquivo, sizeof arquivo, saida, SEP "log.txt", NULL), "Registro I350\t0\t0\t1\t100.00%\t1\r\n"))
        Falha(contexto, "log.txt sem a linha de I350 com 100.00%");
}

/* A real full disk. A filler file leaves SAIDA a few pages free, and the run's accounts fill them:
 * from the first line that does not fit, every writer answers -1 with the write message and no
 * part of its line stays. Once the filler is removed the run goes on and closes, and the file
 * holds whole lines only, with totals (9900 per register, 9999) that count exactly its lines. */
#define ENCHIMENTO 40960
static void Confere_Totais(const char *caminho);

static void Disco_Cheio(const char *saida, const char *entrada) {
    static char bloco[ENCHIMENTO];
    char enchimento[1024], esperada[1024], conta[32];
    const char *lista[1];
    int i, r, primeira = 0;
    FILE *f;

    contexto = "disco cheio";
    Junta(enchimento, sizeof enchimento, saida, SEP "enchimento", NULL);
    f = fopen(enchimento, "wb");
    if (f == NULL || fwrite(bloco, 1, sizeof bloco, f) != sizeof bloco || fclose(f) != 0) {
        Falha(contexto, "o arquivo de enchimento nao foi criado");
        return;
    }
    Espera(T.Inicia_SPEDFCONT(saida, entrada), 0, "Inicia_SPEDFCONT");
    Espera(T.Registro0000("01/01/2011", "31/12/2011", "Empresa Exemplo Ltda", "11.222.333/0001-81", "BA", "",
                          "2927408", "", "1", "1"),
           0, "Registro0000");
    Espera(T.RegistroI001("0"), 0, "RegistroI001");
    Espera(T.RegistroI050("01012011", "01", "S", "1", "1", "", "Ativo"), 0, "RegistroI050 sintetica");
    SEM_MENSAGEM("inicio");
    lista[0] = Junta(esperada, sizeof esperada, MSG_ESCRITA, saida, SEP "SPEDFCONT.txt");
    for (i = 1; i <= 2000 && (primeira == 0 || i < primeira + 3); ++i) {
        snprintf(conta, sizeof conta, "1.%04d", i);
        r = T.RegistroI050("01012011", "01", "A", "2", conta, "1", "Conta analitica do disco cheio");
        if (primeira == 0 && r != 0) primeira = i;
        if (primeira == 0) continue;
        /* the first failure brings its own message and nothing before it showed one */
        Espera(r, -1, "RegistroI050 com o disco cheio");
        Espera_Mensagens(lista, 1, "RegistroI050 com o disco cheio");
    }
    if (primeira == 0) Falha(contexto, "o disco nao encheu");
    printf("disco cheio: a conta %d foi a primeira recusada\n", primeira);
    if (remove(enchimento) != 0) Falha(contexto, "o arquivo de enchimento nao foi removido");
    Espera(T.RegistroI990(), 0, "RegistroI990");
    Espera(T.RegistroJ001("1"), 0, "RegistroJ001");
    Espera(T.RegistroJ990(), 0, "RegistroJ990");
    Espera(T.RegistroM001("1"), 0, "RegistroM001");
    Fecha_Execucao();
    SEM_MENSAGEM("fim da execucao");
    Confere_Totais(Junta(enchimento, sizeof enchimento, saida, SEP "SPEDFCONT.txt", NULL));
}

/* Lines of the file that hold the register (conteudo is NUL-terminated, made of whole lines). */
static long Conta_Registro(const char *conteudo, const char *registro) {
    const char *linha;
    const size_t n = strlen(registro);
    long contadas = 0;
    for (linha = conteudo; *linha != '\0'; linha = strchr(linha, '\n') + 1) {
        if (linha[0] == '|' && strncmp(linha + 1, registro, n) == 0 && linha[1 + n] == '|') ++contadas;
    }
    return contadas;
}

/* Whole lines, each ended by CR LF, and totals that count the lines the file holds. */
static void Confere_Totais(const char *caminho) {
    static char conteudo[65536];
    char registro[8], texto[256];
    const char *linha;
    size_t n = 0, i;
    long linhas = 0, declarado, contadas;
    FILE *f = fopen(caminho, "rb");
    if (f != NULL) {
        n = fread(conteudo, 1, sizeof conteudo - 1, f);
        fclose(f);
    }
    conteudo[n] = '\0';
    if (n < 2 || conteudo[n - 2] != '\r' || conteudo[n - 1] != '\n') {
        Falha(contexto, "SPEDFCONT.txt vazio ou sem CR LF no fim");
        return;
    }
    for (i = 0; i < n; ++i) {
        if ((conteudo[i] == '\n') != (i > 0 && conteudo[i - 1] == '\r') || (conteudo[i] == '\r' && conteudo[i + 1] != '\n')) {
            Falha(contexto, "SPEDFCONT.txt tem um CR ou um LF fora de um fim de linha");
            return;
        }
        if (conteudo[i] == '\n') ++linhas;
    }
    for (linha = conteudo; *linha != '\0'; linha = strchr(linha, '\n') + 1) {
        if (linha[0] != '|') {
            Falha(contexto, "SPEDFCONT.txt tem uma linha partida");
            return;
        }
        if (sscanf(linha, "|9999|%ld|", &declarado) == 1 && declarado != linhas) {
            snprintf(texto, sizeof texto, "9999 conta %ld linhas num arquivo de %ld", declarado, linhas);
            Falha(contexto, texto);
        }
        if (sscanf(linha, "|9900|%4[^|]|%ld|", registro, &declarado) == 2 &&
            (contadas = Conta_Registro(conteudo, registro)) != declarado) {
            snprintf(texto, sizeof texto, "9900 conta %ld linhas %s, o arquivo tem %ld", declarado, registro, contadas);
            Falha(contexto, texto);
        }
    }
}

int main(int argc, char **argv) {
    char saida[1024];
    Biblioteca biblioteca;
    __typeof__(&RegistroI256) i256;

    if (argc != 4 && !(argc == 5 && (strcmp(argv[4], "americano") == 0 || strcmp(argv[4], "exemplo") == 0 ||
                                     strcmp(argv[4], "cheio") == 0))) {
        fprintf(stderr, "uso: %s BIBLIOTECA ENTRADA SAIDA [americano|exemplo|cheio]\n", argv[0]);
        return 100;
    }
    biblioteca = Carrega(argv[1]);
    if (!biblioteca) {
        fprintf(stderr, "nao foi possivel carregar %s\n", argv[1]);
        return 100;
    }
    contexto = "ligacao";
#define LIGA(nome)                                   \
    {                                                \
        void *p = Simbolo(biblioteca, #nome);        \
        if (p == NULL) Falha(contexto, #nome);       \
        memcpy(&T.nome, &p, sizeof p);               \
    }
#define TAVREL_ESCRITOR(nome, linha, argumentos, ...) LIGA(nome)
#define TAVREL_VALIDADOR(nome, parametros, ordinal) LIGA(nome)
#define TAVREL_CICLO(nome, resultado, parametros, ordinal) LIGA(nome)
#define TAVREL_OUTRA(nome, resultado, parametros, ordinal) LIGA(nome)
#include "../../library/exportacoes.def"
#undef LIGA
    if (falhas) return falhas;

    i256 = T.RegistroI256;
#if defined(_WIN32)
    {
        /* Ordinal 20 is the second entry of RegistroI256: the same function as its name. */
        void *por_ordinal = Simbolo(biblioteca, MAKEINTRESOURCEA(20));
        void *por_nome = Simbolo(biblioteca, "RegistroI256");
        if (por_ordinal == NULL || por_ordinal != por_nome) Falha(contexto, "a ordinal 20 nao e RegistroI256");
        if (Simbolo(biblioteca, MAKEINTRESOURCEA(19)) != por_nome) Falha(contexto, "a ordinal 19 nao e RegistroI256");
        if (por_ordinal) memcpy(&i256, &por_ordinal, sizeof i256);
    }
#endif

    T.Define_Exibidor_Mensagem(Registra_Mensagem);
    if (argc == 5) {
        if (strcmp(argv[4], "americano") == 0) Americano(argv[3], argv[2]);
        else if (strcmp(argv[4], "exemplo") == 0) Exemplo(argv[3], argv[2]);
        else Disco_Cheio(argv[3], argv[2]);
        if (falhas) fprintf(stderr, "%d verificacoes falharam\n", falhas);
        return falhas;
    }
    Validadores();
    Sem_Execucao();
    Exemplo(Junta(saida, sizeof saida, argv[3], SEP "exemplo", NULL), argv[2]);
    Espera(T.Define_Modo_Continuo(1), 0, "Define_Modo_Continuo");
    Exemplo(Junta(saida, sizeof saida, argv[3], SEP "exemplo_continuo", NULL), argv[2]);
    Verificacao(argv[3], argv[2]);
    Recusas(Junta(saida, sizeof saida, argv[3], SEP "recusas", NULL), argv[2], i256);
    Diretorios(argv[3], argv[2]);

    if (falhas) fprintf(stderr, "%d verificacoes falharam\n", falhas);
    return falhas;
}
