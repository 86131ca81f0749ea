/*
 * Gives command-line programs their way into the library: reading or checking a file by path or
 * from standard input, and asking what the last run did. Both readers go through one opening
 * helper, which picks the source and the matching first-block reader. The functions that touch the
 * run or a thread's refusal take the library's lock and turn an exception into a neutral answer.
 */
#include "ferramentas.h"

#include "escrita/campos.h"
#include "escrita/estado.h"
#include "escrita/tabela_registros.h"
#include "escrita/validadores.h"
#include "leitura/abertura.h"
#include "plataforma/plataforma.h"
#include "verificacao/leitor.h"

namespace tavrel::ferramentas {
namespace {

struct Checagem_Nomeada {
    bool (*aceita)(std::string_view);
    std::string_view nome;
};

// The two overloads let one macro line accept validators of either signature; the two-text form
// becomes an entry with a null function and an empty name.
constexpr Checagem_Nomeada Nomeada(bool (*aceita)(std::string_view), std::string_view nome) { return {aceita, nome}; }
// vInscEst reads two texts: no row checks a field with it.
constexpr Checagem_Nomeada Nomeada(bool (*)(std::string_view, std::string_view), std::string_view) { return {}; }

// The checks a row applies, by the name a host knows them under: the export list's validators.
constexpr Checagem_Nomeada Checagens_Nomeadas[] = {
    {Valida_Data, "data DDMMAAAA existente"},
#define TAVREL_VALIDADOR(nome, parametros, ordinal) Nomeada(nome, #nome),
#include "exportacoes.def"
};

// The file at caminho, or standard input for "-", handed to le with how its first block is read.
template <typename Le>
leitura::Leitura Abre_Caminho_E_Le(const std::string& caminho, Le&& le) {
    if (caminho != "-") return leitura::Abre_E_Le(caminho, le);
    const std::intptr_t entrada = plataforma::Abre_Entrada_Padrao();
    if (entrada == plataforma::Leitura_Invalida) return leitura::Leitura::Falha;
    // Closes the input on every way out, also when le throws.
    const leitura::Fecha_Ao_Sair fecha{entrada};
    return le(entrada, plataforma::Le_Bloco);
}

}  // namespace

void Usa_Convencoes_Brasileiras() noexcept {
    try {
        const plataforma::Exclusao exclusao;
        plataforma::Fixa_Configuracao_Brasileira();
        // Drops the cached settings, so that the next call of Regional picks up the convention
        // just fixed.
        Execucao.Regional_Lida = false;
    } catch (...) {
        // The lock itself failed: nothing changed.
    }
}

Contagens Contagens_Da_Execucao() noexcept {
    Contagens contagens;
    try {
        const plataforma::Exclusao exclusao;
        contagens.linhas = Linhas_Gravadas('\0');
        for (const Info_Registro& slot : Tabela_Registros) {
            contagens.recusados += slot.Qtd_Rejeitados;
            contagens.observados += slot.Qtd_Observados;
        }
        // The order must stay that of Execucao.Falhas_Escrita, because the same index pairs each
        // path with its count.
        const std::string* caminhos[] = {&Execucao.Caminho_SPEDFCONT, &Execucao.Caminho_Erro, &Execucao.Caminho_Log};
        for (size_t i = 0; i < contagens.falhas.size(); ++i) {
            contagens.falhas[i] = {*caminhos[i], Execucao.Falhas_Escrita[i]};
        }
    } catch (...) {
        // Returns fresh zeros, not the counts gathered before the exception.
        return {};
    }
    return contagens;
}

Tipo_Recusa Tipo_Da_Ultima_Recusa() noexcept {
    try {
        const plataforma::Exclusao exclusao;
        const Recusa_Da_Thread& r = Recusa();
        // A failed write is tested first and so wins over any recorded content reasons.
        if (r.escrita) return Tipo_Recusa::Escrita;
        return r.motivos.empty() ? Tipo_Recusa::Nenhuma : Tipo_Recusa::Conteudo;
    } catch (...) {
        return Tipo_Recusa::Nenhuma;
    }
}

// Finds the name by comparing function addresses. A null pointer answers empty too, even if it
// meets a blank entry.
std::string_view Nome_Da_Checagem(bool (*aceita)(std::string_view)) {
    for (const Checagem_Nomeada& c : Checagens_Nomeadas) {
        if (c.aceita == aceita) return c.nome;
    }
    return {};
}

verificacao::Leitura Verifica_Caminho(const std::string& caminho, const verificacao::Opcoes& opcoes,
                                      verificacao::Relator& relator, verificacao::Resumo& resumo) {
    // Reset before the opening, so a file that cannot be opened leaves an empty summary and not
    // that of an earlier check.
    resumo = {};
    return Abre_Caminho_E_Le(caminho, [&](std::intptr_t arquivo, leitura::Leitor_Bloco primeiro) {
        return verificacao::Le_E_Verifica(arquivo, opcoes, relator, resumo, primeiro);
    });
}

leitura::Leitura Le_Caminho(const std::string& caminho, const leitura::Perfis* perfis, leitura::Trata_Linha trata,
                            void* contexto) {
    return Abre_Caminho_E_Le(caminho, [&](std::intptr_t arquivo, leitura::Leitor_Bloco primeiro) {
        return leitura::Le_Aberto(arquivo, perfis, trata, contexto, primeiro);
    });
}

bool Le_Municipios(const std::string& diretorio, std::vector<std::string>& codigos) {
    std::string conteudo;
    // On failure codigos keeps what it held before.
    if (!plataforma::Le_Arquivo(diretorio + plataforma::Separador_Caminho + "municipio.res", conteudo)) return false;
    codigos = Codigos_Municipios(conteudo);
    return true;
}

bool Aberto_No_Caminho(std::intptr_t aberto, const std::string& caminho) {
    return plataforma::Aberto_No_Caminho(aberto, caminho);
}

}  // namespace tavrel::ferramentas
