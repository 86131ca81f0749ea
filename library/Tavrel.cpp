// The exports: each hands its arguments to the engine and answers with its failure result should
// anything escape it, so that no exception ever reaches the host. Each holds the library's lock
// for the whole call, so that calls from several host threads take turns.
#include "Tavrel.h"

#include <string>
#include <string_view>
#include <vector>

#include "execucao.h"
#include "leiautes.h"
#include "plataforma/plataforma.h"
#include "protocolo.h"
#include "saida.h"
#include "validadores.h"
#include "verificacao.h"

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

unsigned char Valida(bool (*validador)(std::string_view), const char* valor) noexcept {
    return Protegido<unsigned char>(0, [&] { return static_cast<unsigned char>(validador(Texto(valor)) ? 1 : 0); });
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

// ---- Register writers -----------------------------------------------------------------------------
int TAVREL_CALL Registro0000(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4, Tavrel_Texto a5,
                             Tavrel_Texto a6, Tavrel_Texto a7, Tavrel_Texto a8, Tavrel_Texto a9, Tavrel_Texto a10) {
    return Escreve(R0000, {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10});
}
int TAVREL_CALL RegistroI001(Tavrel_Texto a1) { return Escreve(RI001, {a1}); }
int TAVREL_CALL RegistroI050(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4, Tavrel_Texto a5,
                             Tavrel_Texto a6, Tavrel_Texto a7) {
    return Escreve(RI050, {a1, a2, a3, a4, a5, a6, a7});
}
int TAVREL_CALL RegistroI051(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3) {
    return Escreve(RI051, {a1, a2, a3});
}
int TAVREL_CALL RegistroI075(Tavrel_Texto a1, Tavrel_Texto a2) { return Escreve(RI075, {a1, a2}); }
int TAVREL_CALL RegistroI100(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3) {
    return Escreve(RI100, {a1, a2, a3});
}
int TAVREL_CALL RegistroI150(Tavrel_Texto a1, Tavrel_Texto a2) { return Escreve(RI150, {a1, a2}); }
int TAVREL_CALL RegistroI155(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4, Tavrel_Texto a5,
                             Tavrel_Texto a6, Tavrel_Texto a7, Tavrel_Texto a8) {
    return Escreve(RI155, {a1, a2, a3, a4, a5, a6, a7, a8});
}
int TAVREL_CALL RegistroI156(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3) {
    return Escreve(RI156, {a1, a2, a3});
}
int TAVREL_CALL RegistroI200(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4) {
    return Escreve(RI200, {a1, a2, a3, a4});
}
int TAVREL_CALL RegistroI250(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4, Tavrel_Texto a5,
                             Tavrel_Texto a6, Tavrel_Texto a7, Tavrel_Texto a8) {
    return Escreve(RI250, {a1, a2, a3, a4, a5, a6, a7, a8});
}
int TAVREL_CALL RegistroI256(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3) {
    return Escreve(RI256, {a1, a2, a3});
}
int TAVREL_CALL RegistroI350(Tavrel_Texto a1) { return Escreve(RI350, {a1}); }
int TAVREL_CALL RegistroI355(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4) {
    return Escreve(RI355, {a1, a2, a3, a4});
}
int TAVREL_CALL RegistroI356(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3) {
    return Escreve(RI356, {a1, a2, a3});
}
int TAVREL_CALL RegistroJ001(Tavrel_Texto a1) { return Escreve(RJ001, {a1}); }
int TAVREL_CALL RegistroJ930(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4, Tavrel_Texto a5) {
    return Escreve(RJ930, {a1, a2, a3, a4, a5});
}
int TAVREL_CALL RegistroM001(Tavrel_Texto a1) { return Escreve(RM001, {a1}); }
int TAVREL_CALL RegistroM020(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4, Tavrel_Texto a5,
                             Tavrel_Texto a6, Tavrel_Texto a7, Tavrel_Texto a8, Tavrel_Texto a9, Tavrel_Texto a10) {
    return Escreve(RM020, {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10});
}
int TAVREL_CALL RegistroM025(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4, Tavrel_Texto a5,
                             Tavrel_Texto a6, Tavrel_Texto a7) {
    return Escreve(RM025, {a1, a2, a3, a4, a5, a6, a7});
}
int TAVREL_CALL RegistroM030(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3) {
    return Escreve(RM030, {a1, a2, a3});
}
int TAVREL_CALL RegistroM155(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4, Tavrel_Texto a5,
                             Tavrel_Texto a6, Tavrel_Texto a7, Tavrel_Texto a8, Tavrel_Texto a9, Tavrel_Texto a10,
                             Tavrel_Texto a11, Tavrel_Texto a12, Tavrel_Texto a13, Tavrel_Texto a14, Tavrel_Texto a15,
                             Tavrel_Texto a16, Tavrel_Texto a17, Tavrel_Texto a18, Tavrel_Texto a19, Tavrel_Texto a20,
                             Tavrel_Texto a21, Tavrel_Texto a22, Tavrel_Texto a23, Tavrel_Texto a24, Tavrel_Texto a25,
                             Tavrel_Texto a26, Tavrel_Texto a27, Tavrel_Texto a28, Tavrel_Texto a29, Tavrel_Texto a30,
                             Tavrel_Texto a31, Tavrel_Texto a32, Tavrel_Texto a33) {
    return Escreve(RM155, {a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8,  a9,  a10, a11, a12, a13, a14, a15, a16, a17,
                                    a18, a19, a20, a21, a22, a23, a24, a25, a26, a27, a28, a29, a30, a31, a32, a33});
}
int TAVREL_CALL RegistroM355(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4, Tavrel_Texto a5,
                             Tavrel_Texto a6, Tavrel_Texto a7, Tavrel_Texto a8, Tavrel_Texto a9, Tavrel_Texto a10,
                             Tavrel_Texto a11) {
    return Escreve(RM355, {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11});
}
int TAVREL_CALL RegistroI990(void) { return Escreve(RI990, {}); }
int TAVREL_CALL RegistroJ990(void) { return Escreve(RJ990, {}); }
int TAVREL_CALL RegistroM990(void) { return Escreve(RM990, {}); }
int TAVREL_CALL Registro9001(Tavrel_Texto a1) { return Escreve(R9001, {a1}); }
int TAVREL_CALL Registro9900(void) { return Escreve(R9900, {}); }
int TAVREL_CALL Registro9990(void) { return Escreve(R9990, {}); }
int TAVREL_CALL Registro9999(void) { return Escreve(R9999, {}); }

// ---- Validators -----------------------------------------------------------------------------------
unsigned char TAVREL_CALL vCNPJ(Tavrel_Texto v) { return Valida(tavrel::vCNPJ, v); }
unsigned char TAVREL_CALL vCPF(Tavrel_Texto v) { return Valida(tavrel::vCPF, v); }
unsigned char TAVREL_CALL vInscEst(Tavrel_Texto inscricao, Tavrel_Texto uf) {
    return Protegido<unsigned char>(
        0, [&] { return static_cast<unsigned char>(tavrel::vInscEst(Texto(inscricao), Texto(uf)) ? 1 : 0); });
}
unsigned char TAVREL_CALL vUF(Tavrel_Texto v) { return Valida(tavrel::vUF, v); }
unsigned char TAVREL_CALL vCEP(Tavrel_Texto v) { return Valida(tavrel::vCEP, v); }
unsigned char TAVREL_CALL vCod_Municipio(Tavrel_Texto v) { return Valida(tavrel::vCod_Municipio, v); }
unsigned char TAVREL_CALL vCod_Leiaute(Tavrel_Texto v) { return Valida(tavrel::vCod_Leiaute, v); }
unsigned char TAVREL_CALL vMovimento(Tavrel_Texto v) { return Valida(tavrel::vMovimento, v); }
unsigned char TAVREL_CALL vIND_SIT_ESP(Tavrel_Texto v) { return Valida(tavrel::vIND_SIT_ESP, v); }
unsigned char TAVREL_CALL vIND_INI_PER(Tavrel_Texto v) { return Valida(tavrel::vIND_INI_PER, v); }
unsigned char TAVREL_CALL vIND_LCTO(Tavrel_Texto v) { return Valida(tavrel::vIND_LCTO, v); }
unsigned char TAVREL_CALL vIND_DC(Tavrel_Texto v) { return Valida(tavrel::vIND_DC, v); }
unsigned char TAVREL_CALL vCOD_ASSIN(Tavrel_Texto v) { return Valida(tavrel::vCOD_ASSIN, v); }
unsigned char TAVREL_CALL vQUALI_PJ(Tavrel_Texto v) { return Valida(tavrel::vQUALI_PJ, v); }
unsigned char TAVREL_CALL vTIPO_ESCRIT(Tavrel_Texto v) { return Valida(tavrel::vTIPO_ESCRIT, v); }
unsigned char TAVREL_CALL vSit_Saldo_Escrituracao(Tavrel_Texto v) { return Valida(tavrel::vSit_Saldo_Escrituracao, v); }
unsigned char TAVREL_CALL vIndicativo_Permissao(Tavrel_Texto v) { return Valida(tavrel::vIndicativo_Permissao, v); }
unsigned char TAVREL_CALL vForma_Apuracao(Tavrel_Texto v) { return Valida(tavrel::vForma_Apuracao, v); }
unsigned char TAVREL_CALL vIND_CTA(Tavrel_Texto v) { return Valida(tavrel::vIND_CTA, v); }
unsigned char TAVREL_CALL vForma_Tributacao(Tavrel_Texto v) { return Valida(tavrel::vForma_Tributacao, v); }
unsigned char TAVREL_CALL vIndicador_Situacao(Tavrel_Texto v) { return Valida(tavrel::vIndicador_Situacao, v); }
unsigned char TAVREL_CALL vIND_PER(Tavrel_Texto v) { return Valida(tavrel::vIND_PER, v); }
unsigned char TAVREL_CALL vIndicador_Lucro(Tavrel_Texto v) { return Valida(tavrel::vIndicador_Lucro, v); }
unsigned char TAVREL_CALL vIND_MOV(Tavrel_Texto v) { return Valida(tavrel::vIND_MOV, v); }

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

}  // extern "C"
