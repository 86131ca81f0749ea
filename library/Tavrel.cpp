// The exports: each hands its arguments to the engine and answers with its failure result should
// anything escape it, so that no exception ever reaches the host. Each holds the library's lock
// for the whole call, so that calls from several host threads take turns.
#include "Tavrel.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "escrita/estado.h"
#include "escrita/execucao.h"
#include "escrita/leiautes.h"
#include "plataforma/plataforma.h"
#include "escrita/protocolo.h"
#include "escrita/saida.h"
#include "escrita/validadores.h"
#include "verificacao.h"

// The host's presenter goes to the platform seam unchanged: the two names are one type.
static_assert(std::is_same_v<Tavrel_Exibidor_Mensagem, tavrel::plataforma::Exibidor_Mensagem>);

namespace {

std::string_view Texto(const char* t) { return t != nullptr ? std::string_view(t) : std::string_view(); }

template <typename Resultado, typename Funcao>
Resultado Protegido(Resultado falha, Funcao&& funcao) noexcept {
    try {
        const tavrel::plataforma::Exclusao exclusao;
        return funcao();
    } catch (...) {
        return falha;
    }
}

template <typename>
using Texto_C = const char*;

template <typename... Valores>
unsigned char Valida(bool (*validador)(Valores...), Texto_C<Valores>... valores) noexcept {
    return Protegido<unsigned char>(0, [&] { return static_cast<unsigned char>(validador(Texto(valores)...) ? 1 : 0); });
}

using namespace tavrel;
using namespace tavrel::leiautes;

int Escreve(const Leiaute& leiaute, std::initializer_list<const char*> argumentos) noexcept {
    return Protegido(-1, [&] { return Escreve_Registro(leiaute, argumentos); });
}

}  // namespace

extern "C" {

// ---- Run control ----------------------------------------------------------------------------------
int TAVREL_CALL Inicia_SPEDFCONT(Tavrel_Texto saida, Tavrel_Texto entrada) {
    return Protegido(-2, [&] { return tavrel::Inicia_SPEDFCONT(Texto(saida), Texto(entrada)); });
}
void TAVREL_CALL Finaliza_SPEDFCONT(void) {
    Protegido(0, [] { return tavrel::Finaliza_SPEDFCONT(), 0; });
}
int TAVREL_CALL Info_Versao(void) { return Versao; }
void TAVREL_CALL Trata_SPEDFCONT(Tavrel_Texto linha) {
    Protegido(false, [&] { return tavrel::Trata_SPEDFCONT(Texto(linha)); });
}
void TAVREL_CALL Define_Exibidor_Mensagem(Tavrel_Exibidor_Mensagem exibidor) {
    Protegido(0, [&] { return plataforma::Define_Exibidor(exibidor), 0; });
}
int TAVREL_CALL Define_Modo_Continuo(int continuo) {
    return Protegido(-1, [&] { return tavrel::Define_Modo_Continuo(continuo != 0); });
}

// ---- Register writers and validators, expanded from the list ------------------------------------
// A writer's parameters are a1..aN, N taken from the list; a count that disagreed with the header's
// prototype would declare a second C function of the same name, which does not compile.
#define TAVREL_PARAMETRO(i) Tavrel_Texto a##i
#define TAVREL_ARGUMENTO(i) a##i
#define TAVREL_REPETE(n, F) TAVREL_REPETE_##n(F)
#define TAVREL_REPETE_0(F)
#define TAVREL_REPETE_1(F) F(1)
#define TAVREL_REPETE_2(F) TAVREL_REPETE_1(F), F(2)
#define TAVREL_REPETE_3(F) TAVREL_REPETE_2(F), F(3)
#define TAVREL_REPETE_4(F) TAVREL_REPETE_3(F), F(4)
#define TAVREL_REPETE_5(F) TAVREL_REPETE_4(F), F(5)
#define TAVREL_REPETE_6(F) TAVREL_REPETE_5(F), F(6)
#define TAVREL_REPETE_7(F) TAVREL_REPETE_6(F), F(7)
#define TAVREL_REPETE_8(F) TAVREL_REPETE_7(F), F(8)
#define TAVREL_REPETE_9(F) TAVREL_REPETE_8(F), F(9)
#define TAVREL_REPETE_10(F) TAVREL_REPETE_9(F), F(10)
#define TAVREL_REPETE_11(F) TAVREL_REPETE_10(F), F(11)
#define TAVREL_REPETE_12(F) TAVREL_REPETE_11(F), F(12)
#define TAVREL_REPETE_13(F) TAVREL_REPETE_12(F), F(13)
#define TAVREL_REPETE_14(F) TAVREL_REPETE_13(F), F(14)
#define TAVREL_REPETE_15(F) TAVREL_REPETE_14(F), F(15)
#define TAVREL_REPETE_16(F) TAVREL_REPETE_15(F), F(16)
#define TAVREL_REPETE_17(F) TAVREL_REPETE_16(F), F(17)
#define TAVREL_REPETE_18(F) TAVREL_REPETE_17(F), F(18)
#define TAVREL_REPETE_19(F) TAVREL_REPETE_18(F), F(19)
#define TAVREL_REPETE_20(F) TAVREL_REPETE_19(F), F(20)
#define TAVREL_REPETE_21(F) TAVREL_REPETE_20(F), F(21)
#define TAVREL_REPETE_22(F) TAVREL_REPETE_21(F), F(22)
#define TAVREL_REPETE_23(F) TAVREL_REPETE_22(F), F(23)
#define TAVREL_REPETE_24(F) TAVREL_REPETE_23(F), F(24)
#define TAVREL_REPETE_25(F) TAVREL_REPETE_24(F), F(25)
#define TAVREL_REPETE_26(F) TAVREL_REPETE_25(F), F(26)
#define TAVREL_REPETE_27(F) TAVREL_REPETE_26(F), F(27)
#define TAVREL_REPETE_28(F) TAVREL_REPETE_27(F), F(28)
#define TAVREL_REPETE_29(F) TAVREL_REPETE_28(F), F(29)
#define TAVREL_REPETE_30(F) TAVREL_REPETE_29(F), F(30)
#define TAVREL_REPETE_31(F) TAVREL_REPETE_30(F), F(31)
#define TAVREL_REPETE_32(F) TAVREL_REPETE_31(F), F(32)
#define TAVREL_REPETE_33(F) TAVREL_REPETE_32(F), F(33)
#define TAVREL_REPETE_34(F) TAVREL_REPETE_33(F), F(34)
#define TAVREL_REPETE_35(F) TAVREL_REPETE_34(F), F(35)
#define TAVREL_REPETE_36(F) TAVREL_REPETE_35(F), F(36)
#define TAVREL_REPETE_37(F) TAVREL_REPETE_36(F), F(37)
#define TAVREL_REPETE_38(F) TAVREL_REPETE_37(F), F(38)
#define TAVREL_REPETE_39(F) TAVREL_REPETE_38(F), F(39)
#define TAVREL_REPETE_40(F) TAVREL_REPETE_39(F), F(40)

#define TAVREL_ESCRITOR(nome, linha, argumentos, ...)                                 \
    int TAVREL_CALL nome(TAVREL_REPETE(argumentos, TAVREL_PARAMETRO)) {               \
        return Escreve(linha, {TAVREL_REPETE(argumentos, TAVREL_ARGUMENTO)});          \
    }
#define TAVREL_ABRE(...) __VA_ARGS__
#define TAVREL_TEXTOS(...) TAVREL_TEXTOS_N(__VA_ARGS__, TAVREL_TEXTOS_2, TAVREL_TEXTOS_1, )(__VA_ARGS__)
#define TAVREL_TEXTOS_N(a, b, escolhido, ...) escolhido
#define TAVREL_TEXTOS_1(a) Tavrel_Texto a
#define TAVREL_TEXTOS_2(a, b) Tavrel_Texto a, Tavrel_Texto b
#define TAVREL_VALIDADOR(nome, parametros, ordinal)                                   \
    unsigned char TAVREL_CALL nome(TAVREL_TEXTOS parametros) {                        \
        return Valida(tavrel::nome, TAVREL_ABRE parametros);                           \
    }
#include "exportacoes.def"

// ---- Checking a finished file ----------------------------------------------------------------------
int TAVREL_CALL Verifica_Arquivo(Tavrel_Texto arquivo, Tavrel_Texto entrada, Tavrel_Texto relatorio) {
    return Protegido(-1, [&] {
        // An active run appends to its files until it ends and reads its list: a report put in
        // place of one of them would lose the run's lines, or mix with them.
        std::vector<std::string> da_execucao;
        if (Execucao.Iniciado) {
            da_execucao = {Execucao.Caminho_SPEDFCONT, Execucao.Caminho_Erro, Execucao.Caminho_Log,
                           Execucao.Caminho_Municipio};
        }
        return verificacao::Verifica_Para_Relatorio(Texto(arquivo), Texto(entrada), Texto(relatorio), da_execucao);
    });
}

// ---- Refusal reasons and version ------------------------------------------------------------------
int TAVREL_CALL Ultima_Recusa(char* buffer, int tamanho) {
    return Protegido(0, [&] { return tavrel::Copia_Ultima_Recusa(buffer, tamanho); });
}
const char* TAVREL_CALL Tavrel_Versao(void) { return TAVREL_VERSAO; }

}  // extern "C"
