/*
 * Loads pipe-separated code tables from a folder and answers whether a code was valid over a
 * period. Carrega_Tabelas walks the name and table pairs of Arquivos, reads each file whole and
 * passes its text to Le_Tabela, which files one interval per row under the row's code and keeps
 * the table's earliest start. Consulta works from those two alone, so loading comes first. Loading
 * appends: a table loaded twice holds its rows twice.
 */
#include "verificacao/tabelas.h"

#include <algorithm>
#include <array>

#include "plataforma/plataforma.h"

namespace tavrel::verificacao {
namespace {

// DDMMAAAA as AAAAMMDD; the digits only, the day's existence is the table maker's business.
bool Data_Da_Tabela(std::string_view t, std::uint32_t& aaaammdd) {
    if (t.size() != 8) return false;
    std::uint32_t n[8];
    for (size_t i = 0; i < 8; ++i) {
        // A character below '0' wraps to a huge unsigned number, so the single test against 9
        // rejects it too.
        n[i] = static_cast<std::uint32_t>(t[i] - '0');
        if (n[i] > 9) return false;
    }
    // Year first makes plain integer comparison follow the calendar: "31122014" gives 20141231.
    aaaammdd = ((((n[4] * 10 + n[5]) * 10 + n[6]) * 10 + n[7]) * 100 + n[2] * 10 + n[3]) * 100 + n[0] * 10 + n[1];
    return true;
}

// The pointers lead into the caller's object and last only as long as it does.
std::array<std::pair<const char*, Tabela_Oficial*>, 8> Arquivos(Tabelas_Oficiais& tabelas) {
    return {{
    {"natureza_conta.txt", &tabelas.natureza_conta},
    {"qualificacao_assinante.txt", &tabelas.qualificacao_assinante},
    {"situacao_especial.txt", &tabelas.situacao_especial},
    {"indicador_inicio_periodo.txt", &tabelas.indicador_inicio_periodo},
    {"entidade_plano_referencial.txt", &tabelas.entidade_plano_referencial},
    {"plano_referencial_pj_geral.txt", &tabelas.plano_referencial_pj_geral},
    {"plano_referencial_cosif.txt", &tabelas.plano_referencial_cosif},
    {"uf.txt", &tabelas.uf},
    }};
}

}  // namespace

Validade Tabela_Oficial::Consulta(std::string_view codigo, std::uint32_t inicio, std::uint32_t fim,
                                  const Vigencia** achada) const {
    const auto a = codigos.find(std::string(codigo));
    if (a == codigos.end()) return Validade::Ausente;
    // Among equals the first row in file order stays; only an analytic row displaces a synthetic
    // one.
    const auto melhor = [](const Vigencia* ate_aqui, const Vigencia& v) {
        return ate_aqui == nullptr || (!ate_aqui->analitica && v.analitica) ? &v : ate_aqui;
    };
    const Vigencia* serve = nullptr;
    for (const Vigencia& v : a->second) {
        // One row must cover the period alone, both ends included. With rows 20100101 to 20131231
        // and 20140101 onwards, the period 20130701 to 20140630 fits neither and gives
        // Fora_Da_Vigencia.
        if (v.inicio <= inicio && fim <= v.fim) serve = melhor(serve, v);
    }
    Validade validade = Validade::Valido;
    if (serve == nullptr) {
        if (inicio >= primeira) validade = Validade::Fora_Da_Vigencia;
        for (const Vigencia& v : a->second) serve = melhor(serve, v);
    }
    // Set for a code out of its validity too, but left untouched for Ausente. It points into the
    // table, so it holds only while the table is unchanged.
    if (achada != nullptr) *achada = serve;
    return validade;
}

bool Le_Tabela(std::string_view conteudo, Tabela_Oficial& tabela, std::string& erro) {
    size_t numero = 0;
    while (!conteudo.empty()) {
        const size_t nl = conteudo.find('\n');
        std::string_view linha = conteudo.substr(0, nl);
        conteudo.remove_prefix(nl == std::string_view::npos ? conteudo.size() : nl + 1);
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        // Blank lines are counted before being skipped, so the number in an error matches the
        // file.
        if (++numero == 1 || linha.empty()) continue;  // the heading
        std::string_view campos[6];
        size_t n = 0;
        for (std::string_view resto = linha; n < 6;) {
            const size_t barra = resto.find('|');
            campos[n++] = resto.substr(0, barra);
            if (barra == std::string_view::npos) break;
            resto.remove_prefix(barra + 1);
        }
        Vigencia v;
        // An empty end date leaves fim at 99999999, later than any date a row can give.
        if (n < 4 || campos[0].empty() || !Data_Da_Tabela(campos[2], v.inicio) ||
            (!campos[3].empty() && !Data_Da_Tabela(campos[3], v.fim))) {
            erro = tabela.arquivo + ", linha " + std::to_string(numero) + ": linha fora da forma CODIGO|NOME|DDMMAAAA|DDMMAAAA";
            return false;
        }
        v.analitica = n >= 5 && campos[4] == "A";
        tabela.primeira = std::min(tabela.primeira, v.inicio);
        tabela.codigos[std::string(campos[0])].push_back(v);
    }
    return true;
}

std::vector<std::string> Arquivos_Das_Tabelas() {
    Tabelas_Oficiais t;
    std::vector<std::string> nomes;
    for (const auto& [nome, tabela] : Arquivos(t)) nomes.emplace_back(nome);
    return nomes;
}

Carga Carrega_Tabelas(const std::string& pasta, Tabelas_Oficiais& tabelas, std::string& erro) {
    if (!plataforma::Diretorio_Existe(pasta)) return Carga::Ausentes;
    for (const auto& [nome, tabela] : Arquivos(tabelas)) {
        // Le_Tabela begins its error with this name, so it must be set before the parse.
        tabela->arquivo = nome;
        const std::string caminho = pasta + plataforma::Separador_Caminho + nome;
        std::string conteudo;
        if (!plataforma::Le_Arquivo(caminho, conteudo)) {
            erro = "tabela ilegível: " + caminho;
            return Carga::Ilegiveis;
        }
        if (!Le_Tabela(conteudo, *tabela, erro)) {
            erro = pasta + plataforma::Separador_Caminho + erro;
            return Carga::Ilegiveis;
        }
    }
    return Carga::Lidas;
}

}  // namespace tavrel::verificacao
